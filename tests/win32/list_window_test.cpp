// TamselListe's window, made from its real template and driven through its
// real controls under Wine on a virtual display: the clipboard, keys, the
// list view, the progress bar, with an in-process fake form filler.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "list/certificate_register.h"
#include "list/list_checks.h"
#include "list/list_settings.h"
#include "list/sha256.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "res/list_resource.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"
#include "tests/win32/window_driver.h"
#include "tests/win32/window_session.h"
#include "ui/win32/list_settings_store.h"
#include "ui/win32/list_window.h"

namespace {

using tamsel::platform::Narrow;
using tamsel::platform::Widen;
using tamsel::test::FakeFormFiller;
using tamsel::test::Utf8Path;

using tamsel::test::Do;
using tamsel::test::Step;
using tamsel::test::WaitUntil;

using tamsel::test::Enabled;
using tamsel::test::PlaceOf;
using tamsel::test::PressWithCtrl;
using tamsel::test::Text;

HWND Rows(HWND window) { return GetDlgItem(window, IDC_LIST_ROWS); }
int RowCount(HWND window) { return ListView_GetItemCount(Rows(window)); }
// Reads at most 511 characters; a longer text comes back cut.
std::wstring Cell(HWND window, int row, int column) {
    wchar_t text[512] = L"";
    ListView_GetItemText(Rows(window), row, column, text, 512);
    return text;
}
// Asks the header for the number of columns instead of assuming five, because a list brings
// columns of its own and a numbered or coded run adds more. A title is cut at 31 characters.
std::vector<std::wstring> ColumnTitles(HWND window) {
    std::vector<std::wstring> titles;
    const int count = Header_GetItemCount(ListView_GetHeader(Rows(window)));
    for (int column = 0; column < count; ++column) {
        wchar_t title[32] = L"";
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT;
        description.pszText = title;
        description.cchTextMax = 32;
        ListView_GetColumn(Rows(window), column, &description);
        titles.emplace_back(title);
    }
    return titles;
}
// The tick boxes of a list view are state images: 1 is the empty box, 2 the ticked one and 0 no
// box at all, so a row without a box counts as not ticked.
bool Ticked(HWND window, int row) {
    return ListView_GetItemState(Rows(window), row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}
// The tip that a tip window of the window gives `control`, or "".
struct TipSearch {
    HWND owner;
    HWND control;
    std::wstring tip;
};
// Called by EnumThreadWindows for each top-level window of the thread; TRUE goes on and FALSE
// stops. Windows of another class or another owner are passed over. A tip window that gives no
// text for the control does not end the search either, as the window may own several.
BOOL CALLBACK ReadTip(HWND candidate, LPARAM data) {
    auto& search = *reinterpret_cast<TipSearch*>(data);
    wchar_t className[32] = L"";
    GetClassNameW(candidate, className, 32);
    if (GetWindow(candidate, GW_OWNER) != search.owner || lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) return TRUE;
    wchar_t text[512] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = search.owner;
    // A tip window knows a tool by its owner and id together. The id here is the control's handle,
    // not its number, so only a tip registered by handle is found.
    tool.uId = reinterpret_cast<UINT_PTR>(search.control);
    tool.lpszText = text;
    // The first parameter bounds the copy to the 512 characters of the buffer, which starts empty.
    SendMessageW(candidate, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    search.tip = text;
    return search.tip.empty();
}
std::wstring TipOf(HWND window, int control) {
    TipSearch search{window, GetDlgItem(window, control), L""};
    // Tip windows are owned popups, not children, so walking the children would miss them.
    // Enumerating the current thread's windows finds them only when this runs on the thread that
    // made the window, as the steps do.
    EnumThreadWindows(GetCurrentThreadId(), ReadTip, reinterpret_cast<LPARAM>(&search));
    return search.tip;
}

// The columns, by name.
constexpr int kFamily = 1, kFirst = 2, kFile = 3, kStatus = 4;

std::wstring ControlName(HWND control) {
    return std::to_wstring(GetDlgCtrlID(control)) + L" « " + tamsel::test::Text(control) + L" »";
}

// The visible controls that leave the client area or overlap another.
std::vector<std::wstring> MisplacedControls(HWND window) {
    // Places are compared in client coordinates, whose origin is the top left corner inside the
    // frame, so the client rectangle itself is the limit.
    RECT client;
    GetClientRect(window, &client);
    std::vector<HWND> controls;
    // Walks the direct children only: the header and the cell editor, which are inside the rows,
    // are not taken for overlapping controls.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) controls.push_back(child);
    }
    std::vector<std::wstring> faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const RECT place = PlaceOf(window, GetDlgCtrlID(controls[i]));
        RECT inside;
        IntersectRect(&inside, &place, &client);
        // The part inside the window equals the whole place only when nothing sticks out: in a
        // client area 600 wide, a control from 580 to 620 is reduced to 580 to 600 and is
        // reported.
        if (!EqualRect(&inside, &place)) faults.push_back(ControlName(controls[i]) + L" leaves the window");
        // Starting after i compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const RECT other = PlaceOf(window, GetDlgCtrlID(controls[j]));
            RECT common;
            // IntersectRect says no for rectangles that only touch, so a control ending at 100
            // beside one starting at 100 is accepted.
            if (IntersectRect(&common, &place, &other)) {
                faults.push_back(ControlName(controls[i]) + L" overlaps " + ControlName(controls[j]));
            }
        }
    }
    return faults;
}

// The texts of the labels, buttons and boxes that their controls cut: a
// static wraps within its height, a button or a box keeps one line beside
// its frame or its tick.
std::vector<std::wstring> CutTexts(HWND window) {
    std::vector<std::wstring> cut;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        GetClassNameW(child, className, 32);
        const bool isStatic = lstrcmpiW(className, L"Static") == 0;
        const std::wstring text = tamsel::test::Text(child);
        // Leaves out edits and the rows, which can scroll, and hidden controls, whose text nobody
        // sees.
        if (text.empty() || !IsWindowVisible(child) || (!isStatic && lstrcmpiW(className, L"Button") != 0)) continue;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        RECT room;
        GetClientRect(child, &room);
        // DT_CALCRECT measures without drawing. An ampersand is measured as a mnemonic mark,
        // taking no width, unless the static shows it as it is. The style bit of SS_NOPREFIX means
        // something else on a button, hence the test for a static.
        UINT format = DT_CALCRECT | ((style & SS_NOPREFIX) && isStatic ? DT_NOPREFIX : 0);
        if (isStatic) {
            format |= DT_WORDBREAK;
        } else {
            format |= DT_SINGLELINE;
            const bool isBox = (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
            // A box loses the width of its tick, a push button the two sides of its frame; the 4
            // pixels more stand for the gap beside the text.
            room.right -= isBox ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 2 * GetSystemMetrics(SM_CXEDGE) + 4;
        }
        const HDC drawing = GetDC(child);
        // The text is measured with the font selected in the device context, which starts with a
        // default one, so the control's own font has to be put in first. The former font goes back
        // before the context is released.
        const HGDIOBJ font = SelectObject(drawing, reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT needed = {0, 0, room.right, 0};
        // Given the width, DrawTextW replaces the rectangle with the one the text needs. A static
        // grows downwards as it wraps, and grows to the right only for a word wider than the line;
        // a single line grows to the right.
        DrawTextW(drawing, text.c_str(), -1, &needed, format);
        SelectObject(drawing, font);
        ReleaseDC(child, drawing);
        // Either side is enough: too wide catches a button's line or a long word, too high catches
        // a label with more lines than its height holds.
        if (needed.right > room.right || needed.bottom > room.bottom) cut.push_back(ControlName(child));
    }
    return cut;
}

// Whether the window draws the static `control` in the secondary colour.
bool IsGreyed(HWND window, int control) {
    const HDC drawing = GetDC(window);
    // Asks the window the question a static asks before it paints, then reads the text colour that
    // the answer left in the device context. Nothing is painted, so the result does not depend on
    // when the control was last drawn.
    SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(drawing),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, control)));
    const bool greyed = GetTextColor(drawing) == GetSysColor(COLOR_GRAYTEXT);
    ReleaseDC(window, drawing);
    return greyed;
}

// Whether the window draws `control` in red, as it does a failure.
bool IsRed(HWND window, int control) {
    const HDC drawing = GetDC(window);
    // Starts from the ordinary text colour, so a window that sets none reads as not red.
    SetTextColor(drawing, GetSysColor(COLOR_WINDOWTEXT));
    SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(drawing),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, control)));
    const COLORREF colour = GetTextColor(drawing);
    ReleaseDC(window, drawing);
    // Takes a range of reds and not one value: a red of 0xC0 with no green or blue passes, black
    // fails on its red and white on its green.
    return GetRValue(colour) >= 0x80 && GetGValue(colour) < 0x40 && GetBValue(colour) < 0x60;
}

bool HasScrollBar(HWND window, int control) {
    // Windows sets this style bit when it shows the bar and clears it when it hides it, so the
    // style tells the present state.
    return (GetWindowLongW(GetDlgItem(window, control), GWL_STYLE) & WS_VSCROLL) != 0;
}

// Where Tab goes from `control`, while no run goes.
std::vector<int> TabOrderFrom(HWND window, int control, std::size_t count) {
    std::vector<int> order;
    HWND at = GetDlgItem(window, control);
    for (std::size_t i = 0; i < count; ++i) {
        // GetNextDlgTabItem passes over disabled and hidden controls, which is why the order holds
        // only while no run has greyed the choices. It starts again at the first control after the
        // last.
        at = GetNextDlgTabItem(window, at, FALSE);
        order.push_back(GetDlgCtrlID(at));
    }
    return order;
}

// The editor the rows put over a cell, or null.
HWND CellEditorOf(HWND window) { return FindWindowExW(Rows(window), nullptr, L"Edit", nullptr); }
// The rectangle is in the coordinates of the rows, not of the window. For column 0 LVIR_BOUNDS
// covers the whole row, so this serves the columns after it.
RECT CellRect(HWND window, int row, int column) {
    RECT cell{};
    ListView_GetSubItemRect(Rows(window), row, column, LVIR_BOUNDS, &cell);
    return cell;
}
// In the middle of the cell, as the mouse does.
void DoubleClick(HWND window, int row, int column) {
    const RECT cell = CellRect(window, row, column);
    // The message carries a point of the rows' client area, so the row must be in view. It is sent
    // and not posted: the window has handled the double-click when this returns.
    SendMessageW(Rows(window), WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}
int ProgressPosition(HWND window) {
    return static_cast<int>(SendDlgItemMessageW(window, IDC_PROGRESS, PBM_GETPOS, 0, 0));
}
int ProgressEnd(HWND window) {
    // FALSE asks for the upper end of the range; TRUE would give the lower one.
    return static_cast<int>(SendDlgItemMessageW(window, IDC_PROGRESS, PBM_GETRANGE, FALSE, 0));
}

// What a keyboard sends to the control that has the focus.
void PostKey(WORD key) {
    // Posted, so that the key passes through the message loop, where accelerators and dialog keys
    // such as Escape and Tab are looked for; a message sent straight to the control would skip
    // that. The control is the one that has the focus now, not when the key is read.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    // The two top bits say that the key was down and is being released; the low 1 is the repeat
    // count.
    PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}
void Type(const std::wstring& text) {
    // Posts the characters themselves, so an accented letter needs no keyboard layout. They keep
    // their place in the queue: a PostKey that follows is read after the last of them.
    for (const wchar_t unit : text) PostMessageW(GetFocus(), WM_CHAR, unit, 1);
}
void Select(HWND window, int row) {
    // The focus comes first because PostKey sends to the control that has it.
    SetFocus(Rows(window));
    ListView_SetItemState(Rows(window), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Pastes spreadsheet cells into the rows and waits for them to hold `rowsAfter` rows.
Step Paste(std::wstring cells, int rowsAfter) {
    // A step is called again until it returns true. The flag lives in the step's own copy of the
    // lambda, hence mutable, and keeps the paste to the first call; without it each call would add
    // the same cells once more.
    bool pasted = false;
    return [=](HWND window) mutable {
        if (!pasted) {
            EXPECT_TRUE(tamsel::test::PutOnClipboard(window, cells));
            PressWithCtrl('V');
            pasted = true;
        }
        // This is the total, not the number pasted: two rows pasted after two others are awaited
        // as 4.
        return RowCount(window) == rowsAfter;
    };
}

// Waits for the editor to open over the cell, and checks it shows `text`
// selected, with the focus and the list's font, over the cell.
Step EditorOver(int row, int column, std::wstring text) {
    return [=](HWND window) {
        const HWND editor = CellEditorOf(window);
        // Until the editor exists the step only asks to be called again, so the checks below run
        // once, on the first call that finds it.
        if (editor == nullptr) return false;
        EXPECT_EQ(Text(editor), text);
        // Start values that no selection can have: if EM_GETSEL left them untouched, the checks
        // would fail.
        DWORD start = 1, end = 0;
        SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // From 0 to the length is the whole text, so the first character typed replaces it. On an
        // empty cell both are 0.
        EXPECT_EQ(end, text.size());
        EXPECT_EQ(GetFocus(), editor);
        EXPECT_EQ(SendMessageW(editor, WM_GETFONT, 0, 0), SendMessageW(Rows(window), WM_GETFONT, 0, 0));
        RECT place;
        GetWindowRect(editor, &place);
        // Goes from screen coordinates, which a null window stands for, to those of the rows,
        // where CellRect gives its answer; 2 is the number of points in a rectangle.
        MapWindowPoints(nullptr, Rows(window), reinterpret_cast<POINT*>(&place), 2);
        const RECT cell = CellRect(window, row, column);
        EXPECT_TRUE(EqualRect(&place, &cell)) << "the editor is not over row " << row << ", column " << column;
        return true;
    };
}

Step PressCtrlEnter() {
    return Do([](HWND) { PressWithCtrl(VK_RETURN); });
}

void Drop(HWND window, const std::wstring& name) {
    // Posted so that the step ends at once; the list is read, and a refusal shown, when the
    // message loop comes to it.
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(tamsel::test::DroppedFile(name)), 0);
}

// The list window, its steps played.
class WindowSession : public tamsel::test::WindowSession {
public:
    int Run(CListWindow& window, const std::string& listFile, std::vector<Step> steps) {
        // The handle is asked for through a function because m_hWnd is null until window.Run has
        // made the window. Both lambdas hold references, so the window must outlive the call, as
        // the local windows of the tests do.
        return Play([&window] { return window.m_hWnd; }, [&] { return window.Run(listFile); }, std::move(steps));
    }
};

Step PressEscape() {
    return Do([](HWND) { PostKey(VK_ESCAPE); });
}

class ListWindow : public testing::Test {
protected:
    void SetUp() override {
        // The settings are in the registry, outside the scratch folder, so they would pass from
        // one test to the next: a date, patterns or recent lists left there would change how the
        // window opens. The call fails when the key is not there, which does no harm.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tamsel\\TamselListe");
        // The form has a relative name and goes to the scratch folder, which is ready because
        // members are constructed before SetUp runs.
        tamsel::test::WriteFile("diplome.pdf", "%PDF-1.4 a form");
    }

    // Makes the services with which a window reaches the outside, all kept in memory by the
    // fixture. The lambdas hold the fixture itself, so toolInstalled counts at the moment it is
    // asked, while exampleList is copied here and must be set before this call.
    tamsel::ListSessionServices Services() {
        tamsel::ListSessionServices services;
        services.runTool = tool.Runner();
        services.findProgram = [this](const std::string& name) -> std::optional<std::string> {
            if (!toolInstalled) return std::nullopt;
            return name;
        };
        // One fill at a time makes the order of the rows certain: while the third is being filled,
        // the first two are done and the fourth has not begun.
        services.jobs = 1;
        services.openDocument = [this](const std::string& document) { opened.push_back(document); };
        services.print = [this](const std::vector<std::string>& documents) {
            // Adds to what was printed before, so a document sent twice would show as two entries.
            printed.insert(printed.end(), documents.begin(), documents.end());
            return tamsel::platform::PrintOutcome{true, "", ""};
        };
        services.exampleList = exampleList;
        return services;
    }

    // A run is over once its summary is shown.
    static Step WaitForTheEnd() {
        // Relies on the summary being empty until the run ends, so it belongs after a step that
        // starts the first run of a window.
        return WaitUntil([](HWND window) { return !Text(window, IDC_SUMMARY).empty(); });
    }

    // The fill of `name` waits for the run to be cancelled.
    void MakeSlow(const char* name) {
        // The name is the one written in the form, family name then first name, such as "Lent
        // Louis". The tool raises slowRowStarted when it comes to it, so a step can wait for that
        // moment instead of for a delay.
        tool.interruptAt = name;
        tool.interrupt = &slowRowStarted;
    }

    // Declared first, so it is made before the other members and destroyed after them.
    tamsel::test::ScratchDirectory scratch;
    FakeFormFiller tool;
    // Atomic because the fill goes on while the window keeps answering: one thread sets it and the
    // steps read it on the window's.
    std::atomic<bool> slowRowStarted{false};
    bool toolInstalled = true;
    std::vector<std::string> opened;
    std::vector<std::string> printed;
    std::optional<std::string> exampleList;
    WindowSession session;
};

TEST_F(ListWindow, PastesSpreadsheetCellsAfterTheRowsWithTheFocusOnTheRowsAtStart) {
    CListWindow window(Services());
    session.Run(
        window, "",
        {Do([](HWND w) {
             EXPECT_EQ(Text(w), L"Tamsel — liste");
             EXPECT_EQ(GetFocus(), Rows(w));
             EXPECT_EQ(ColumnTitles(w), (std::vector<std::wstring>{L"Ligne", L"Nom", L"Prénom", L"Fichier", L"État"}));
         }),
         // Cells copied from a spreadsheet, its header first, the columns the other way round.
         Paste(L"Prénom\tNom\r\nHélène\tDupont\r\nSeán\tO'Brien\r\n", 2), Do([](HWND w) {
             EXPECT_EQ(Cell(w, 0, 0), L"");  // pasted: no line of a file
             EXPECT_EQ(Cell(w, 0, 1), L"Dupont");
             EXPECT_EQ(Cell(w, 0, 2), L"Hélène");
             // The file is named from the family name first, whatever the order of the columns
             // pasted.
             EXPECT_EQ(Cell(w, 0, 3), L"Dupont Hélène.pdf");
             EXPECT_EQ(Cell(w, 1, 3), L"O'Brien Seán.pdf");
             EXPECT_TRUE(Ticked(w, 0));
         }),
         Paste(L"Dupont\tHélène\n\"Sans\tfin\n", 4), Do([](HWND w) {
             // Row 0 already has "Dupont Hélène.pdf", so the second of that name gets a number.
             // The line after it opens a quote that never closes and becomes a row without names,
             // which tells its trouble in the status and is not ticked; with the two rows above
             // that makes 4.
             EXPECT_EQ(Cell(w, 2, 3), L"Dupont Hélène (2).pdf");
             EXPECT_EQ(Cell(w, 3, 1), L"");
             // rfind with position 0 looks at the start only, so this compares the beginning and
             // leaves the reason free.
             EXPECT_EQ(Cell(w, 3, 4).rfind(L"Ligne illisible : ", 0), 0u) << Narrow(Cell(w, 3, 4));
             EXPECT_FALSE(Ticked(w, 3));
         }),
         PressEscape()});
}

TEST_F(ListWindow, OpensTheListOfTheCommandLineAndKeepsItsRowsWhenAnotherCannotBeRead) {
    // What a French spreadsheet saves as CSV: Windows-1252, CR LF.
    tamsel::test::WriteFile("liste.csv",
                            "Nom;Pr\xe9nom\r\nDupont;H\xe9l\xe8ne\r\n\"Martin;L\xe9\r\nO'Brien;Se\xe1n\r\n");
    // One byte over the limit, the smallest size that must be refused.
    std::string tooLong(tamsel::kLargestList + 1, 'a');
    tamsel::test::WriteFile("grande.csv", tooLong);
    // Lets go of the sixteen million bytes before the window opens.
    tooLong = {};
    CListWindow window(Services());
    // The rows that each refused list must leave as they were. ASSERT_EQ leaves only this lambda,
    // so after a wrong count the step that called it still goes on to its next line.
    const auto expectTheRowsOfTheList = [](HWND w) {
        ASSERT_EQ(RowCount(w), 2);
        EXPECT_EQ(Cell(w, 0, 0), L"2");
        EXPECT_EQ(Cell(w, 0, 2), L"Hélène");
        EXPECT_EQ(Cell(w, 1, 0), L"3");
        EXPECT_EQ(Cell(w, 1, 4).rfind(L"Ligne illisible : ", 0), 0u) << Narrow(Cell(w, 1, 4));
    };
    session.Run(window, "liste.csv",
                {Do([&](HWND w) {
                     // The quote opened on line 3 runs to the end: one bad row.
                     expectTheRowsOfTheList(w);
                     // A refused list changes nothing in the rows, so the steps wait for its
                     // message box, and the number of boxes tells which refusal has come.
                     Drop(w, L"absente.csv");
                 }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }), Do([&](HWND w) {
                     expectTheRowsOfTheList(w);
                     Drop(w, L"grande.csv");
                 }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 2; }), Do([&](HWND w) {
                     expectTheRowsOfTheList(w);
                     // The start of a real PDF, the comment line of high bytes included: the form
                     // dropped by mistake in place of the list.
                     tamsel::test::WriteFile("formulaire.pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n");
                     Drop(w, L"formulaire.pdf");
                 }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 3; }), Do([&](HWND w) {
                     expectTheRowsOfTheList(w);
                     tamsel::test::WriteFile("autre.csv", "Nom;Prénom;Classe\r\nMartin;Paul;CM2\r\n");
                     // A list that can be read replaces the rows instead of adding to them; the
                     // first family name going from Dupont to Martin is the sign to wait for.
                     Drop(w, L"autre.csv");
                 }),
                 WaitUntil([](HWND w) { return Cell(w, 0, 1) == L"Martin"; }), Do([](HWND w) {
                     // The list's own column comes after the names.
                     EXPECT_EQ(ColumnTitles(w), (std::vector<std::wstring>{L"Ligne", L"Nom", L"Prénom", L"Classe",
                                                                           L"Fichier", L"État"}));
                     EXPECT_EQ(Cell(w, 0, 3), L"CM2");
                     // The added column pushes the file name from 3 to 4.
                     EXPECT_EQ(Cell(w, 0, 4), L"Martin Paul.pdf");
                 }),
                 PressEscape()});
    // Ends the test if a box is missing, since the lines below take all three by index.
    ASSERT_EQ(session.boxes.size(), 3u);
    // Under the window's title, not the program file's name.
    EXPECT_EQ(session.captions, std::vector<std::wstring>(3, L"Tamsel — liste"));
    EXPECT_EQ(session.boxes[0], L"Impossible de lire la liste « absente.csv » : le fichier n’existe pas.");
    EXPECT_EQ(session.boxes[1], L"La liste « grande.csv » dépasse 16 Mio : ce n’est pas une liste de noms.");
    EXPECT_EQ(session.boxes[2].rfind(L"La liste « formulaire.pdf » n’a pas été lue : c’est un fichier PDF, sans doute "
                                     L"le modèle du diplôme",
                                     0),
              0u)
        << Narrow(session.boxes[2]);
}

TEST_F(ListWindow, RefusesPastedCellsWhoseHeaderNamesOneColumn) {
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(L"Dupont\tJean\n", 1), Do([](HWND w) {
                     // Paste() would not do here: the count stays at 1, so it would be content
                     // before the refusal came. The box is what tells that the cells were looked
                     // at.
                     EXPECT_TRUE(tamsel::test::PutOnClipboard(w, L"Nom\tClasse\r\nMartin\tCM2\r\n"));
                     PressWithCtrl('V');
                 }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }),
                 Do([](HWND w) { EXPECT_EQ(RowCount(w), 1); }), PressEscape()});
    // The header names a family name column and a class but no first name, and the box repeats
    // both titles so that the user knows which line is meant.
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0],
              L"Les cellules collées n’ont pas été reprises : l’en-tête (« Nom », « Classe ») nomme la colonne du nom "
              L"mais aucune colonne du prénom : titrez celle-ci « Prénom », ou gardez une seule colonne, de noms "
              L"complets.");
}

TEST_F(ListWindow, EditsTheNamesInTheirCells) {
    CListWindow window(Services());
    HWND elsewhere = nullptr;
    session.Run(window, "",
                {Paste(L"Dupond\tJean\nMartin\tLéa\nPetit\tPaul\n\"Sans\tfin\n", 4), Do([](HWND w) {
                     Select(w, 0);
                     // F2 has no cell to aim at and opens the family name; a double-click opens
                     // the cell under the pointer.
                     PostKey(VK_F2);
                 }),
                 EditorOver(0, kFamily, L"Dupond"), Do([](HWND w) {
                     SetWindowTextW(CellEditorOf(w), L"Dupont");
                     PostKey(VK_RETURN);
                 }),
                 WaitUntil([](HWND w) { return CellEditorOf(w) == nullptr; }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 0, kFamily), L"Dupont");
                     // The file name follows the edit at once, in the same row.
                     EXPECT_EQ(Cell(w, 0, kFile), L"Dupont Jean.pdf");
                     EXPECT_EQ(GetFocus(), Rows(w));
                     // Row 1 is not the selected one: the double-click chooses the row as well as
                     // the column.
                     DoubleClick(w, 1, kFirst);
                 }),
                 EditorOver(1, kFirst, L"Léa"), Do([](HWND) { Type(L"X"); }),  // over the selected text
                 WaitUntil([](HWND w) { return Text(CellEditorOf(w)) == L"X"; }), PressEscape(),
                 WaitUntil([](HWND w) { return CellEditorOf(w) == nullptr; }), Do([&](HWND w) {
                     // Escape drops the edit and leaves the window open.
                     EXPECT_EQ(Cell(w, 1, kFirst), L"Léa");
                     EXPECT_EQ(GetFocus(), Rows(w));
                     EXPECT_TRUE(session.boxes.empty());
                     Select(w, 2);
                     PostKey(VK_F2);
                 }),
                 EditorOver(2, kFamily, L"Petit"), Do([](HWND) { PostKey(VK_TAB); }), EditorOver(2, kFirst, L"Paul"),
                 Do([](HWND w) {
                     // Changed, then left with Shift+Tab: moving to the other name keeps the edit
                     // just as Enter does, and the check of the file name below, made with the
                     // next editor already open, shows it.
                     SetWindowTextW(CellEditorOf(w), L"Pierre");
                     tamsel::test::PressWith(VK_SHIFT, VK_TAB);
                 }),
                 EditorOver(2, kFamily, L"Petit"), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 2, kFile), L"Petit Pierre.pdf");
                     PostKey(VK_RETURN);
                 }),
                 WaitUntil([](HWND w) { return CellEditorOf(w) == nullptr; }), Do([](HWND w) {
                     // The unreadable row waits for its names.
                     EXPECT_FALSE(Ticked(w, 3));
                     Select(w, 3);
                     PostKey(VK_F2);
                 }),
                 EditorOver(3, kFamily, L""), Do([](HWND) {
                     // The characters and then Enter wait in the queue in this order, so the
                     // editor has the whole name when it closes.
                     Type(L"Zoé");
                     PostKey(VK_RETURN);
                 }),
                 WaitUntil([](HWND w) { return Cell(w, 3, kFamily) == L"Zoé"; }), Do([](HWND w) {
                     // One name is enough to make the row usable: with only a family name it is
                     // ticked again, loses its message and gets a file name without a trailing
                     // blank.
                     EXPECT_TRUE(Ticked(w, 3));
                     EXPECT_EQ(Cell(w, 3, kStatus), L"");
                     EXPECT_EQ(Cell(w, 3, kFile), L"Zoé.pdf");
                     // Row 3 is the last, so the new one is row 4, and both its names are empty.
                     PostKey(VK_INSERT);
                 }),
                 // The new row's family name is edited at once.
                 EditorOver(4, kFamily, L""), Do([](HWND) {
                     Type(L"Dupont");
                     PostKey(VK_TAB);
                 }),
                 EditorOver(4, kFirst, L""), Do([](HWND) {
                     Type(L"Jean");
                     PostKey(VK_RETURN);
                 }),
                 WaitUntil([](HWND w) { return Cell(w, 4, kFirst) == L"Jean"; }), Do([](HWND w) {
                     // Row 0 has been Dupont Jean since the first edit, so this second one is
                     // numbered.
                     EXPECT_EQ(Cell(w, 4, kFile), L"Dupont Jean (2).pdf");
                     DoubleClick(w, 0, kFamily);
                 }),
                 EditorOver(0, kFamily, L"Dupont"), Do([](HWND w) {
                     // The focus going elsewhere keeps the edit; the other Dupont Jean loses its "(2)".
                     SetWindowTextW(CellEditorOf(w), L"Durand");
                     // SetFocus tells the editor that it loses the focus before it returns, so the
                     // results can be checked on the next lines without waiting.
                     SetFocus(GetDlgItem(w, IDC_DATE_TEXT));
                     EXPECT_EQ(CellEditorOf(w), nullptr);
                     EXPECT_EQ(Cell(w, 0, kFamily), L"Durand");
                     EXPECT_EQ(Cell(w, 4, kFile), L"Dupont Jean.pdf");
                     Select(w, 1);
                     PostKey(VK_F2);
                 }),
                 EditorOver(1, kFamily, L"Martin"), Do([&](HWND w) {
                     // So does another window taking the keyboard.
                     SetWindowTextW(CellEditorOf(w), L"Martine");
                     // Made on the same thread as the list window, so that SetActiveWindow can
                     // give it the keyboard and the loss of focus is again handled within the
                     // call.
                     elsewhere = CreateWindowExW(0, L"Static", L"ailleurs", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                                 nullptr, nullptr, nullptr, nullptr);
                     SetActiveWindow(elsewhere);
                     EXPECT_EQ(CellEditorOf(w), nullptr);
                     EXPECT_EQ(Cell(w, 1, kFamily), L"Martine");
                     // When the active window is destroyed, the system activates another one; the
                     // next step waits for that to be the list window.
                     DestroyWindow(elsewhere);
                 }),
                 // And the rows have the focus when the window is back.
                 WaitUntil([](HWND w) { return GetActiveWindow() == w && GetFocus() == Rows(w); }), PressEscape()});
}

// A cell that scrolls away takes its edit along, kept: the editor never
// stays over another cell.
TEST_F(ListWindow, ScrollingKeepsTheEditAndTheWindowClosesWhileEditing) {
    std::wstring cells;
    // The names count from 1 and the rows from 0, so "Nom40" is row 39. Forty rows are more than
    // the window shows, which leaves something to scroll.
    for (int i = 1; i <= 40; ++i) cells += L"Nom" + std::to_wstring(i) + L"\tJean\n";
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(cells, 40), Do([](HWND w) {
                     Select(w, 39);  // scrolled into view
                     PostKey(VK_F2);
                 }),
                 EditorOver(39, kFamily, L"Nom40"), Do([](HWND w) {
                     SetWindowTextW(CellEditorOf(w), L"Quarante");
                     // Read before scrolling, so that the check below shows a move of exactly one
                     // row: the editor closed because of a scroll that did happen.
                     const int top = ListView_GetTopIndex(Rows(w));
                     // Sent, so the scroll and the end of the edit are both over when the next
                     // line looks.
                     SendMessageW(Rows(w), WM_VSCROLL, SB_LINEUP, 0);
                     EXPECT_EQ(CellEditorOf(w), nullptr);
                     EXPECT_EQ(Cell(w, 39, kFamily), L"Quarante");
                     EXPECT_EQ(ListView_GetTopIndex(Rows(w)), top - 1);
                     // The last row still has the list's focus, so F2 opens the same cell, now
                     // with the name kept.
                     PostKey(VK_F2);
                 }),
                 // The window closes with an editor open.
                 EditorOver(39, kFamily, L"Quarante"), Do([](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); })});
}

TEST_F(ListWindow, UnticksAndRemovesRows) {
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(L"Dupond\tJean\nMartin\tLéa\nPetit\tPaul\n", 3), Do([](HWND w) {
                     Select(w, 1);
                     PostKey(VK_SPACE);  // unticks it
                 }),
                 WaitUntil([](HWND w) { return !Ticked(w, 1); }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 1, kFile), L"");  // it will not be made
                     EXPECT_TRUE(Ticked(w, 0));
                     // The tick plays no part here: the row removed is the selected one, although
                     // it was unticked just before.
                     PostKey(VK_DELETE);  // removes the selected row, Martin Léa
                 }),
                 WaitUntil([](HWND w) { return RowCount(w) == 2; }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 1, kFamily), L"Petit");
                     EXPECT_EQ(GetFocus(), Rows(w));
                     EXPECT_TRUE(Enabled(w, IDC_UNDO));
                     // Nothing has been undone yet, so there is nothing to do again.
                     EXPECT_FALSE(Enabled(w, IDC_REDO));
                     PressWithCtrl('Z');  // brings it back
                 }),
                 WaitUntil([](HWND w) { return RowCount(w) == 3; }), Do([](HWND w) {
                     // The row returns to its former place between the two others, not to the end.
                     EXPECT_EQ(Cell(w, 1, kFamily), L"Martin");
                     EXPECT_TRUE(Enabled(w, IDC_REDO));
                     PressWithCtrl('Y');  // removes it again
                 }),
                 WaitUntil([](HWND w) { return RowCount(w) == 2; }), Do([](HWND w) {
                     // The only change undone has been done again, which empties what Ctrl+Y could
                     // repeat.
                     EXPECT_FALSE(Enabled(w, IDC_REDO));
                     // The button takes the same way as Ctrl+Z: the row comes back a second time.
                     SendDlgItemMessageW(w, IDC_UNDO, BM_CLICK, 0, 0);
                 }),
                 WaitUntil([](HWND w) { return RowCount(w) == 3; }), PressEscape()});
}

// Given no list, the window reopens the one opened last; the others are in
// the menu of « Listes récentes », without the one gone since.
TEST_F(ListWindow, ReopensTheLastListAndOffersTheRecentOnes) {
    tamsel::test::WriteFile("a.csv", "Nom;Prénom\r\nDupont;Marie\r\n");
    tamsel::test::WriteFile("b.csv", "Nom;Prénom\r\nMartin;Paul\r\n");
    const std::string folder = tamsel::platform::WorkingFolder();
    RegistrySettingsStore store;
    // The most recent comes first, so b.csv is the one to reopen. partie.csv is never written: it
    // is the list that has disappeared.
    tamsel::SaveRecentLists(store, {tamsel::JoinPath(folder, "b.csv"), tamsel::JoinPath(folder, "partie.csv"),
                                    tamsel::JoinPath(folder, "a.csv")});
    CListWindow window(Services());
    session.Run(window, "",
                {WaitUntil([](HWND w) { return RowCount(w) == 1; }), Do([](HWND w) {
                     // No list was given to Run, so this row can only come from the first list
                     // saved.
                     EXPECT_EQ(Cell(w, 0, kFamily), L"Martin");
                     EXPECT_TRUE(Enabled(w, IDC_RECENT_LISTS));
                     // The keys wait for the menu, which reads them: its second list.
                     PostMessageW(w, WM_COMMAND, IDC_RECENT_LISTS, 0);
                     // The first Down reaches b.csv and the second a.csv, as partie.csv, between
                     // them in the registry, is not offered. The keys are posted after the command
                     // because an open menu runs its own loop, which takes them from the queue; a
                     // command sent would not return before the menu closed.
                     for (const int key : {VK_DOWN, VK_DOWN, VK_RETURN})
                         PostMessageW(w, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
                 }),
                 WaitUntil([](HWND w) { return Cell(w, 0, kFamily) == L"Dupont"; }), PressEscape()});
    // The list just opened moves to the front, and the one that no longer exists has left the
    // saved ones.
    EXPECT_EQ(tamsel::LoadRecentLists(store),
              (std::vector<std::string>{tamsel::JoinPath(folder, "a.csv"), tamsel::JoinPath(folder, "b.csv")}));
    EXPECT_TRUE(session.boxes.empty());
}

// The fields of the choices, each label's Alt key leading to its field.
struct LabelKey {
    // A virtual key code, which for a letter is its capital.
    WORD letter;
    int field;
};
// The letters differ from one another, as two labels with one letter would share the key. A
// label's mnemonic gives the focus to the control that follows it, so a label and its field must
// stay neighbours in the window's template.
constexpr LabelKey kLabelKeys[] = {{'F', IDC_FORM},       {'D', IDC_OUTPUT_FOLDER}, {'E', IDC_DATE_TEXT},
                                   {'Q', IDC_FILE_NAMES}, {'I', IDC_PRINT_NAME},    {'N', IDC_LIST_ROWS}};

Step PressAlt(WORD letter) {
    return Do([letter](HWND) { tamsel::test::PressWith(VK_MENU, letter); });
}

TEST_F(ListWindow, EachMnemonicLeadsToOneControlAndTabGoesDownTheChoices) {
    CListWindow window(Services());
    std::vector<Step> steps = {Do([](HWND w) {
        // Compares with an empty list instead of testing emptiness, so that a failure prints the
        // clashes themselves.
        EXPECT_EQ(tamsel::test::MnemonicClashes(w), std::vector<std::wstring>{});
        // The rows' label tells how to edit them.
        constexpr std::wstring_view kHowToEdit = L"&Noms (F2 ou double-clic : modifier un nom";
        bool toldHowToEdit = false;
        for (HWND child = GetWindow(w, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            // The label has no identifier of its own to ask for, so the children are looked
            // through for one that starts with this text.
            toldHowToEdit = toldHowToEdit || Text(child).starts_with(kHowToEdit);
        }
        EXPECT_TRUE(toldHowToEdit);
        // Tab goes down the choices, then to the boxes and the buttons under them.
        EXPECT_EQ(TabOrderFrom(w, IDC_DATE_TEXT, 8),
                  (std::vector<int>{IDC_FILE_NAMES, IDC_PRINT_NAME, IDC_NUMBER_PATTERN, IDC_CODES, IDC_MERGED,
                                    IDC_EDITABLE, IDC_GENERATE, IDC_PREVIEW}));
    })};
    for (const auto& [letter, field] : kLabelKeys) {
        steps.push_back(PressAlt(letter));
        // Takes the field by value, because the step is played after this loop has ended. The wait
        // also parts the keys: the next Alt is pressed once the focus has arrived.
        steps.push_back(WaitUntil([field](HWND w) { return GetFocus() == GetDlgItem(w, field); }));
    }
    steps.push_back(PressEscape());
    session.Run(window, "", std::move(steps));
}

// What an editable certificate keeps, and that viewers show its fields
// read-only, is told on « Modifiables » itself; what the date's
// placeholders become, on the date; what the patterns of names take, on
// theirs.
TEST_F(ListWindow, TellsOnModifiablesTheDateAndThePatternsWhatTheyDo) {
    CListWindow window(Services());
    session.Run(window, "",
                {Do([](HWND w) {
                     // Compared with the constants themselves, so a change of wording needs no
                     // change here, while a tip tied to the wrong control fails.
                     EXPECT_EQ(Narrow(TipOf(w, IDC_EDITABLE)), tamsel::kEditableTip);
                     EXPECT_EQ(Narrow(TipOf(w, IDC_DATE_TEXT)), tamsel::kDateTip);
                     EXPECT_EQ(Narrow(TipOf(w, IDC_FILE_NAMES)), tamsel::kFileNamesTip);
                     EXPECT_EQ(Narrow(TipOf(w, IDC_PRINT_NAME)), tamsel::kPrintNameTip);
                 }),
                 PressEscape()});
}

TEST_F(ListWindow, RunsTheTickedRowsShowingEachOutcomeAndTheSummary) {
    // For this name the tool gives this error instead of a certificate. Its two lines serve to
    // tell the short status in the cell from the full text in the box.
    tool.saysInstead["Echec Paul"] = "Error: no such field\nat line 3";
    CListWindow window(Services());
    session.Run(
        window, "",
        {Paste(L"Dupont\tHélène\nEchec\tPaul\nZorro\tZ\nMartin\tLéa\n", 4), Do([](HWND w) {
             Select(w, 2);
             // Unticked, Zorro is left out of the run: of 4 rows 3 remain, which is what the
             // progress bar counts to below.
             PostKey(VK_SPACE);
             SetDlgItemTextW(w, IDC_DATE_TEXT, L"le 1er juin 2027");
         }),
         WaitUntil([](HWND w) { return !Ticked(w, 2); }), Do([](HWND w) {
             Select(w, 3);
             PostKey(VK_F2);
         }),
         EditorOver(3, kFamily, L"Martin"), Do([](HWND w) {
             // Ctrl+Enter starts from anywhere, keeping the edit first.
             SetWindowTextW(CellEditorOf(w), L"Martine");
             PressWithCtrl(VK_RETURN);
         }),
         WaitForTheEnd(), Do([&](HWND w) {
             EXPECT_EQ(Cell(w, 0, 4), L"Fait");
             // The cell has room for one line: it shows the first and "…" for the rest.
             EXPECT_EQ(Cell(w, 1, 4), L"Échec : Error: no such field …");
             EXPECT_EQ(Cell(w, 2, 4), L"");
             EXPECT_EQ(Cell(w, 3, 4), L"Fait");
             EXPECT_EQ(Cell(w, 3, 1), L"Martine");
             // The bar ends at the number of ticked rows and reaches it although one of them
             // failed: it counts the rows dealt with, not the certificates made.
             EXPECT_EQ(ProgressEnd(w), 3);
             EXPECT_EQ(ProgressPosition(w), 3);
             const std::string folder = tamsel::DefaultOutputFolder("");
             // Of 3 rows, Dupont and Martine are made and Echec fails. The print file has one page
             // for each certificate made, so 2.
             EXPECT_EQ(Narrow(Text(w, IDC_SUMMARY)),
                       "2 diplômes créés dans « " + folder + " », 1 en erreur.\r\nÀ imprimer : « " +
                           tamsel::JoinPath(folder, tamsel::kPrintFileName) + " » (2 pages).");
             EXPECT_TRUE(IsRed(w, IDC_SUMMARY)) << "a row failed";
             EXPECT_TRUE(Enabled(w, IDC_GENERATE));
             EXPECT_FALSE(Enabled(w, IDC_CANCEL_RUN));
             // BM_CLICK is sent, so both documents are in `opened`, in this order, when it is
             // compared.
             SendDlgItemMessageW(w, IDC_OPEN_FOLDER, BM_CLICK, 0, 0);
             SendDlgItemMessageW(w, IDC_OPEN_PRINT, BM_CLICK, 0, 0);
             const std::vector<std::string> expected = {folder, tamsel::JoinPath(folder, tamsel::kPrintFileName)};
             EXPECT_EQ(opened, expected);
             // A double-click on a status shows the whole of what went wrong; on a row made, nothing.
             DoubleClick(w, 0, kStatus);
             DoubleClick(w, 1, kStatus);
         }),
         PressEscape()});
    // A single box for two double-clicks: the row that was made opened none. Every line end has
    // become the pair that a message box text uses here.
    EXPECT_EQ(session.boxes, std::vector<std::wstring>{L"Ligne 2, Echec Paul :\r\nError: no such field\r\nat line 3"});
    // Neither the failed row nor the unticked one has left a file, and the edit made just before
    // the start is in the name of the last.
    EXPECT_EQ(tamsel::test::FilesIn("Diplômes"),
              (std::vector<std::string>{"Diplômes à imprimer.pdf", "Dupont Hélène.pdf", "Martine Léa.pdf"}));
    // The date goes to the field "TextBox1" and is recorded even for the row that failed, since
    // its data was made before the tool refused it.
    EXPECT_EQ(tamsel::test::FieldValue(tool.formData.at("Echec Paul"), "TextBox1"), "le 1er juin 2027");
    // The choices of the run are there for the next start.
    EXPECT_EQ(tamsel::LoadSettings(RegistrySettingsStore()).dateText, "le 1er juin 2027");
}

// The numbers' pattern and the codes' box make a numbered, coded run, whose
// numbers and codes the rows show after their file names.
TEST_F(ListWindow, NumbersAndCodesARunAndShowsThemInTheRows) {
    // Adds to the fields that the fake form already has, in the format pdftk lists them; a number
    // and a code need a field each to be written into.
    tool.formFields += "---\nFieldType: Text\nFieldName: Numéro\n---\nFieldType: Text\nFieldName: Code\n";
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(L"Dupont\tHélène\nMartin\tLéa\n", 2), Do([](HWND w) {
                     // The 4 in braces is the number of digits: 1 becomes 0001, so the first row
                     // is 2027-0001.
                     SetDlgItemTextW(w, IDC_NUMBER_PATTERN, L"2027-{n:4}");
                     CheckDlgButton(w, IDC_CODES, BST_CHECKED);
                     SendDlgItemMessageW(w, IDC_GENERATE, BM_CLICK, 0, 0);
                 }),
                 WaitForTheEnd(), Do([](HWND w) {
                     // The two new columns come before the status, which moves from 4 to 6, so
                     // kStatus does not apply in this step.
                     EXPECT_EQ(ColumnTitles(w), (std::vector<std::wstring>{L"Ligne", L"Nom", L"Prénom", L"Fichier",
                                                                           L"Numéro", L"Code", L"État"}));
                     EXPECT_EQ(Cell(w, 0, 4), L"2027-0001");
                     EXPECT_EQ(Cell(w, 1, 4), L"2027-0002");
                     EXPECT_EQ(Cell(w, 0, 5).size(), 19u);  // four groups of four and their dashes
                     // The code belongs to one certificate: two rows of the same run must not
                     // share it.
                     EXPECT_NE(Cell(w, 0, 5), Cell(w, 1, 5));
                     EXPECT_EQ(Cell(w, 1, 6), L"Fait");
                     EXPECT_EQ(MisplacedControls(w), std::vector<std::wstring>{});
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "list-window-numbers"));
                 }),
                 PressEscape()});
    const tamsel::ListSettings kept = tamsel::LoadSettings(RegistrySettingsStore());
    EXPECT_EQ(kept.numberPattern, "2027-{n:4}");
    EXPECT_TRUE(kept.codes);
}

// Ctrl+P sends the run's print file to the printer and says so; F1 opens
// the guide made beside the programs.
TEST_F(ListWindow, PrintsOnCtrlPAndOpensTheGuideOnF1) {
    CListWindow window(Services());
    session.Run(window, "",
                {Do([](HWND w) { EXPECT_FALSE(Enabled(w, IDC_PRINT)); }), Paste(L"Dupont\tHélène\nMartin\tLéa\n", 2),
                 Do([](HWND) { PressWithCtrl(VK_RETURN); }), WaitForTheEnd(), Do([](HWND w) {
                     // Off when the window opened, the button comes on once there is a print file
                     // to send.
                     EXPECT_TRUE(Enabled(w, IDC_PRINT));
                     PressWithCtrl('P');
                 }),
                 WaitUntil([this](HWND) { return !printed.empty(); }), Do([](HWND w) {
                     // Gives F1 a control of the window to go to, since PostKey uses the present
                     // focus.
                     SetFocus(Rows(w));
                     PostKey(VK_F1);
                 }),
                 WaitUntil([this](HWND) { return !opened.empty(); }), PressEscape()});
    const std::string folder = tamsel::DefaultOutputFolder("");
    // One document for two certificates: the print file goes to the printer, not each certificate.
    EXPECT_EQ(printed, std::vector<std::string>{tamsel::JoinPath(folder, tamsel::kPrintFileName)});
    EXPECT_EQ(session.boxes,
              std::vector<std::wstring>{L"Envoyé à l’imprimante par défaut : « Diplômes à imprimer.pdf »."});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("guide.html")) << opened[0];
    // The path is UTF-8, which a narrow string does not mean to std::filesystem on Windows;
    // Utf8Path converts it first.
    EXPECT_TRUE(std::filesystem::exists(Utf8Path(opened[0]))) << opened[0];
}

// An empty window offers the example list; once it has rows, no longer.
TEST_F(ListWindow, OffersTheExampleListWhileEmpty) {
    tamsel::test::WriteFile("exemple-classe.csv", "Nom;Prénom;Classe\nDupont;Élodie;3e A\nBenali;Inès;3e B\n");
    // Set before Services(), which copies it into what the window receives.
    exampleList = "exemple-classe.csv";
    CListWindow window(Services());
    session.Run(window, "",
                {Do([](HWND w) {
                     EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, IDC_EXAMPLE)));
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "list-window-empty"));
                     SendDlgItemMessageW(w, IDC_EXAMPLE, BM_CLICK, 0, 0);
                 }),
                 WaitUntil([](HWND w) { return RowCount(w) == 2; }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 0, 1), L"Dupont");
                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, IDC_EXAMPLE)));
                 }),
                 PressEscape()});
    // Cleared before the second Services(), so the second window has no example to offer.
    exampleList.reset();
    CListWindow without(Services());
    WindowSession again;
    again.Run(without, "",
              {Do([](HWND w) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(w, IDC_EXAMPLE))); }), PressEscape()});
}

TEST_F(ListWindow, CancelsASlowRunOnlyWhenTheUserSaysSo) {
    MakeSlow("Lent Louis");
    CListWindow window(Services());
    // Given in turn, one for each question: the first Escape is refused and the second accepted.
    session.answers = {IDNO, IDYES};
    session.Run(
        window, "",
        {Paste(L"Avant\tAnne\nAvant\tBruno\nLent\tLouis\nAprès\tDenis\n", 4), PressCtrlEnter(),
         WaitUntil([&](HWND w) { return slowRowStarted.load() && ProgressPosition(w) == 2; }), Do([](HWND w) {
             // The window answers while the form filler works.
             EXPECT_EQ(Cell(w, 0, 4), L"Fait");
             EXPECT_EQ(Cell(w, 2, 4), L"En cours…");
             // Two rows done of four, then the name being filled. What follows the last dash is
             // left out of the comparison.
             EXPECT_EQ(Narrow(Text(w, IDC_PROGRESS_TEXT)).rfind("2 / 4 — Lent Louis — ", 0), 0u)
                 << Narrow(Text(w, IDC_PROGRESS_TEXT));
             EXPECT_FALSE(Enabled(w, IDC_GENERATE));
             // No name can be edited now.
             SendMessageW(Rows(w), WM_KEYDOWN, VK_F2, 1);
             DoubleClick(w, 2, kFamily);
             EXPECT_EQ(CellEditorOf(w), nullptr);
             EXPECT_FALSE(Enabled(w, IDC_OPEN_LIST));
             EXPECT_FALSE(Enabled(w, IDC_FILE_NAMES));
             EXPECT_FALSE(Enabled(w, IDC_PRINT_NAME));
             EXPECT_TRUE(Enabled(w, IDC_CANCEL_RUN));
             PostKey(VK_ESCAPE);  // answered "Non"
         }),
         WaitUntil([&](HWND) { return session.boxes.size() == 1; }), Do([](HWND w) {
             EXPECT_TRUE(IsWindow(w));
             // After "Non" the run goes on from where it was: the same row is still being filled.
             EXPECT_EQ(Cell(w, 2, 4), L"En cours…");
             PostKey(VK_ESCAPE);  // answered "Oui"
         }),
         WaitForTheEnd(), Do([](HWND w) {
             EXPECT_EQ(Cell(w, 1, 4), L"Fait");
             EXPECT_EQ(Cell(w, 2, 4), L"Annulé");
             // The row being filled and the one that never started end alike, and they are the 2
             // lines the summary speaks of.
             EXPECT_EQ(Cell(w, 3, 4), L"Annulé");
             EXPECT_NE(Text(w, IDC_SUMMARY).find(L"Interrompu : 2 lignes n’ont pas été faites."), std::wstring::npos)
                 << Narrow(Text(w, IDC_SUMMARY));
             // The controls greyed for the run are given back, though it did not reach its end.
             EXPECT_TRUE(Enabled(w, IDC_GENERATE));
             EXPECT_TRUE(Enabled(w, IDC_OPEN_LIST));
             EXPECT_TRUE(Enabled(w, IDC_FILE_NAMES));
             EXPECT_TRUE(Enabled(w, IDC_PRINT_NAME));
         }),
         PressEscape()});
    ASSERT_EQ(session.boxes.size(), 2u);
    EXPECT_EQ(session.boxes[0], L"Annuler la génération en cours ?");
    // The two finished certificates stay, the interrupted one leaves no file, and no print file is
    // made from a part of the list.
    EXPECT_EQ(tamsel::test::FilesIn("Diplômes"), (std::vector<std::string>{"Avant Anne.pdf", "Avant Bruno.pdf"}));
}

TEST_F(ListWindow, ClosingDuringARunAsksThenStopsIt) {
    MakeSlow("Lent Louis");
    CListWindow window(Services());
    // One answer is enough: closing asks a single question for both the run and the window.
    session.answers = {IDYES};
    session.Run(window, "",
                {Paste(L"Lent\tLouis\n", 1), PressCtrlEnter(), WaitUntil([&](HWND) { return slowRowStarted.load(); }),
                 Do([](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); })});
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0], L"Une génération est en cours. L’annuler et fermer la fenêtre ?");
    // The fill was stopped midway, and nothing of it remains in the output folder.
    EXPECT_EQ(tamsel::test::FilesIn("Diplômes"), std::vector<std::string>{});
}

TEST_F(ListWindow, RefusesToStartWithoutTheFormFiller) {
    // findProgram reads this when it is asked, and then answers that there is no such program.
    toolInstalled = false;
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(L"Dupont\tJean\n", 1), PressCtrlEnter(),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }), Do([](HWND w) {
                     // The refusal comes before any row is begun: no status is written, and the
                     // button stays on for another try.
                     EXPECT_EQ(Cell(w, 0, 4), L"");
                     EXPECT_TRUE(Enabled(w, IDC_GENERATE));
                 }),
                 PressEscape()});
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_NE(session.boxes[0].find(L"pdftk.exe"), std::wstring::npos) << Narrow(session.boxes[0]);
}

// A form the session refuses once chosen is said in a box (the session's
// own test has the rest).
TEST_F(ListWindow, SaysAFormWithoutItsFieldsWillNotDo) {
    tool.formFields = "";  // a flattened copy
    tamsel::test::WriteFile("plat.pdf", "%PDF-1.4 flattened");
    // The file that the session gives as chosen when the window asks for one, so no dialog needs a
    // hand.
    session.chosenFile = Widen(tamsel::JoinPath(tamsel::platform::WorkingFolder(), "plat.pdf"));
    CListWindow window(Services());
    session.Run(window, "",
                {Do([](HWND w) { PostMessageW(GetDlgItem(w, IDC_FORM_BROWSE), BM_CLICK, 0, 0); }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }), PressEscape()});
    EXPECT_EQ(session.boxes, (std::vector<std::wstring>{
                                 L"Le modèle « " + session.chosenFile +
                                 L" » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date) : les "
                                 L"diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, "
                                 L"ne convient pas."}));
}

// « Vérifier un diplôme… » says the verdict on the file chosen, and
// « Ouvrir le registre » opens the output folder's register.
TEST_F(ListWindow, VerifiesACertificateAndOpensTheRegister) {
    std::filesystem::create_directory(Utf8Path("Diplômes"));
    // These bytes are both written to the file and hashed for the register, so the two agree.
    // Changing one without the other would change the verdict.
    const std::string made = "%PDF-1.4\nBT (2027-0001) Tj ET";
    tamsel::test::WriteFile(Utf8Path("Diplômes/Dupont Jean.pdf"), made);
    tamsel::test::WriteFile(
        Utf8Path("Diplômes/registre.csv"),
        tamsel::RegisterText({{"2027-0001", "", "Dupont", "Jean", "", "", "Dupont Jean.pdf", tamsel::Sha256Hex(made),
                               "2027-01-04T10:00:00", tamsel::kMadeState}}));
    const std::string folder = tamsel::DefaultOutputFolder("");
    // The full path, as a file dialog would return it.
    session.chosenFile = Widen(tamsel::JoinPath(folder, "Dupont Jean.pdf"));
    CListWindow window(Services());
    session.Run(window, "",
                {Do([](HWND w) { PostMessageW(GetDlgItem(w, IDC_VERIFY), BM_CLICK, 0, 0); }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }),
                 Do([](HWND w) { SendDlgItemMessageW(w, IDC_OPEN_REGISTER, BM_CLICK, 0, 0); }), PressEscape()});
    ASSERT_EQ(session.boxes.size(), 1u);
    // The number and the names come from the register's row, not from the certificate, whose
    // content has no name in it.
    EXPECT_NE(session.boxes[0].find(L"Dupont Jean.pdf » : authentique — c’est le diplôme n° 2027-0001 de Dupont Jean"),
              std::wstring::npos)
        << Narrow(session.boxes[0]);
    EXPECT_EQ(opened, std::vector<std::string>{tamsel::JoinPath(folder, "registre.csv")});
}

TEST_F(ListWindow, PreviewsTheFirstRowInATemporaryFolderAndOpensIt) {
    CListWindow window(Services());
    session.Run(window, "",
                {Paste(L"Dupont\tJean\nMartin\tLéa\n", 2),
                 Do([](HWND w) { SendDlgItemMessageW(w, IDC_PREVIEW, BM_CLICK, 0, 0); }),
                 WaitUntil([&](HWND w) { return !opened.empty() && Enabled(w, IDC_PREVIEW); }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 0, 4), L"");  // a preview makes no row
                 }),
                 PressEscape()});
    ASSERT_EQ(opened.size(), 1u);
    // The fake tool writes the name and how it was filled: the preview takes the first row, and
    // its form is flattened.
    EXPECT_EQ(tamsel::test::ReadFile(Utf8Path(opened[0])), "Dupont Jean|flattened");
    wchar_t temporary[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temporary);
    // The path must begin with the temporary folder, which shows that the preview is kept away
    // from the certificates.
    EXPECT_EQ(opened[0].rfind(Narrow(temporary), 0), 0u) << opened[0];
    EXPECT_FALSE(std::filesystem::exists("Diplômes"));
}

// A list of classes named class by class, into a folder and a print file
// for each: the window says what the patterns give and which column fills
// which field, and keeps the patterns for the next start.
TEST_F(ListWindow, NamesTheCertificatesAndThePrintFilesByThePatternsTyped) {
    // Gives the form a field with the same name as the list's third column, so that the column has
    // a place to go.
    tool.formFields += "---\nFieldType: Text\nFieldName: Classe\n";
    tamsel::test::WriteFile(
        "classe.csv", "Nom;Prénom;Classe\r\nDupont;Jean;3B\r\nMartin;Léa;4A\r\nPetit;Paul;3B\r\nZorro;Zoé;5C\r\n");
    // « Classe » takes index 3 in this list, and the file name and the status each move one
    // further.
    constexpr int kClassFile = kFile + 1;
    CListWindow window(Services());
    session.Run(window, "classe.csv",
                {Do([](HWND w) {
                     EXPECT_TRUE(Enabled(w, IDC_PRINT_NAME));
                     // A column the list lacks: each preview says so at once, whole.
                     SetDlgItemTextW(w, IDC_FILE_NAMES, L"{Section}/{Nom} {Prénom}");
                     // The preview is read straight after the text is set, without a wait: the
                     // window brings it up to date as the pattern changes.
                     EXPECT_NE(Text(w, IDC_FILE_NAMES_PREVIEW).find(L"« {Section} »"), std::wstring::npos)
                         << Narrow(Text(w, IDC_FILE_NAMES_PREVIEW));
                     SetDlgItemTextW(w, IDC_PRINT_NAME, L"{Section}.pdf");
                     EXPECT_NE(Text(w, IDC_PRINT_NAME_PREVIEW).find(L"« {Section} »"), std::wstring::npos)
                         << Narrow(Text(w, IDC_PRINT_NAME_PREVIEW));
                     EXPECT_EQ(CutTexts(w), std::vector<std::wstring>{});
                     // Its tip holds it whole, however long.
                     EXPECT_EQ(TipOf(w, IDC_PRINT_NAME_PREVIEW), Text(w, IDC_PRINT_NAME_PREVIEW));
                     SetDlgItemTextW(w, IDC_FILE_NAMES, L"{Classe}/{Nom} {Prénom}");
                     SetDlgItemTextW(w, IDC_PRINT_NAME, L"{Classe}.pdf");
                 }),
                 // The form is read off the window's thread.
                 WaitUntil([](HWND w) { return !Text(w, IDC_FIELD_USE).empty(); }), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 0, kClassFile), L"3B/Dupont Jean.pdf");
                     // Shows what the first three rows give, then "…" for the fourth.
                     EXPECT_EQ(Text(w, IDC_FILE_NAMES_PREVIEW),
                               L"3B/Dupont Jean.pdf, 4A/Martin Léa.pdf, 3B/Petit Paul.pdf…");
                     // Four rows but three classes: 3B comes twice and gives one file, named where
                     // it first appears.
                     EXPECT_EQ(Text(w, IDC_PRINT_NAME_PREVIEW), L"3B.pdf, 4A.pdf, 5C.pdf (3 fichiers)");
                     EXPECT_NE(Text(w, IDC_FIELD_USE).find(L"la date, « Classe »"), std::wstring::npos)
                         << Narrow(Text(w, IDC_FIELD_USE));
                     // The previews are drawn in the secondary colour; the line on the use of the
                     // fields keeps the ordinary one.
                     EXPECT_TRUE(IsGreyed(w, IDC_FILE_NAMES_PREVIEW));
                     EXPECT_TRUE(IsGreyed(w, IDC_PRINT_NAME_PREVIEW));
                     EXPECT_FALSE(IsGreyed(w, IDC_FIELD_USE));
                     EXPECT_EQ(TipOf(w, IDC_FIELD_USE), Text(w, IDC_FIELD_USE));
                     // Whole, where the user sees them.
                     EXPECT_EQ(MisplacedControls(w), std::vector<std::wstring>{});
                     EXPECT_EQ(CutTexts(w), std::vector<std::wstring>{});
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "list-window-patterns"));
                     // No print file, no name for it.
                     SendDlgItemMessageW(w, IDC_MERGED, BM_CLICK, 0, 0);
                     EXPECT_FALSE(Enabled(w, IDC_PRINT_NAME));
                     EXPECT_EQ(Text(w, IDC_PRINT_NAME_PREVIEW), L"");
                     // A second click ticks the box again; the pattern was kept meanwhile, as the
                     // preview comes back the same.
                     SendDlgItemMessageW(w, IDC_MERGED, BM_CLICK, 0, 0);
                     EXPECT_TRUE(Enabled(w, IDC_PRINT_NAME));
                     EXPECT_EQ(Text(w, IDC_PRINT_NAME_PREVIEW), L"3B.pdf, 4A.pdf, 5C.pdf (3 fichiers)");
                 }),
                 PressCtrlEnter(), WaitForTheEnd(), Do([](HWND w) {
                     EXPECT_EQ(Cell(w, 3, kStatus + 1), L"Fait");
                     // Left unticked on purpose when the window closes, for the next start below
                     // to find.
                     SendDlgItemMessageW(w, IDC_MERGED, BM_CLICK, 0, 0);
                 }),
                 PressEscape()});
    // Each class gives a folder for its certificates and a print file beside it, hence six entries
    // for three classes.
    EXPECT_EQ(tamsel::test::FilesIn("Diplômes"),
              (std::vector<std::string>{"3B", "3B.pdf", "4A", "4A.pdf", "5C", "5C.pdf"}));
    EXPECT_EQ(tamsel::test::FilesIn(tamsel::JoinPath("Diplômes", "3B")),
              (std::vector<std::string>{"Dupont Jean.pdf", "Petit Paul.pdf"}));

    // The next start shows the patterns again, the print file's greyed with its box unticked.
    CListWindow again(Services());
    // The next window gets a session of its own, with no boxes or answers from the first.
    WindowSession nextStart;
    nextStart.Run(again, "",
                  {Do([](HWND w) {
                       EXPECT_EQ(Text(w, IDC_FILE_NAMES), L"{Classe}/{Nom} {Prénom}");
                       EXPECT_EQ(Text(w, IDC_PRINT_NAME), L"{Classe}.pdf");
                       // The unticked box was saved along with the patterns: its name is shown but
                       // cannot be changed.
                       EXPECT_FALSE(Enabled(w, IDC_PRINT_NAME));
                       EXPECT_TRUE(Enabled(w, IDC_FILE_NAMES));
                   }),
                   PressEscape()});
}

// At the default size more than eight rows show, and the columns fit their
// texts with « État » in view, the names and the file name taking the spare.
TEST_F(ListWindow, OpensLargerThanItsSmallestWithTheColumnsFittedToTheirTexts) {
    CListWindow window(Services());
    // Gives what a column has to spare: its width less that of its widest text, title included.
    // The list view measures with its own font and adds no margin, so 0 would leave a text against
    // the edge, and the checks ask for more than 0.
    const auto room = [](HWND w, int column) {
        int needed = ListView_GetStringWidth(Rows(w), ColumnTitles(w)[static_cast<std::size_t>(column)].c_str());
        for (int row = 0; row < RowCount(w); ++row) {
            needed = std::max(needed, ListView_GetStringWidth(Rows(w), Cell(w, row, column).c_str()));
        }
        return ListView_GetColumnWidth(Rows(w), column) - needed;
    };
    // The status is the last column, so it is in view without scrolling when all the widths
    // together do not pass the right edge of the client area. A vertical scroll bar is already
    // taken off that area.
    const auto statusInView = [](HWND w) {
        const int columns = static_cast<int>(ColumnTitles(w).size());
        int end = 0;
        for (int column = 0; column < columns; ++column) end += ListView_GetColumnWidth(Rows(w), column);
        RECT client;
        GetClientRect(Rows(w), &client);
        return end <= client.right;
    };
    // The two columns of the list's own are 3 and 4, so the file name is 5, or kIne + 2, and the
    // status 6.
    constexpr int kIne = 3;
    session.Run(window, "",
                {Paste(L"Nom\tPrénom\tINE\tDate naissance\nLefebvre\tMarie-Claire\t070801234AB\t12/03/2012\n"
                       L"Martin\tPaul\t070805678CD\t01/09/2011\n",
                       2),
                 Do([&](HWND w) {
                     EXPECT_GT(ListView_GetCountPerPage(Rows(w)), 8);
                     EXPECT_TRUE(statusInView(w));
                     for (int column = 0; column < static_cast<int>(ColumnTitles(w).size()); ++column) {
                         EXPECT_GT(room(w, column), 0) << Narrow(ColumnTitles(w)[static_cast<std::size_t>(column)]);
                     }
                     // The spare width goes to the columns whose texts vary most in length; an
                     // identifier gets little more than it needs.
                     EXPECT_GT(room(w, kFamily), room(w, kIne));
                     EXPECT_GT(room(w, kIne + 2), room(w, kIne));  // the file name
                     EXPECT_EQ(MisplacedControls(w), std::vector<std::wstring>{});
                     EXPECT_EQ(CutTexts(w), std::vector<std::wstring>{});
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "list-window-default"));
                     // Asking for 1 by 1 gives the smallest size, because the window does not let
                     // itself be made smaller. The checks wait for the next step, after the
                     // message loop has had its turn.
                     SetWindowPos(w, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
                 }),
                 Do([&](HWND w) {
                     EXPECT_TRUE(statusInView(w)) << "the names gave up room";
                     // The identifier still fits whole at the smallest size, so the room was taken
                     // from the columns that had some to spare.
                     EXPECT_GT(room(w, kIne), 0);
                     EXPECT_EQ(CutTexts(w), std::vector<std::wstring>{});
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "list-window-smallest"));
                 }),
                 PressEscape()});
}

// Notes a visible tip window of the program in the pair's second.
BOOL CALLBACK FindShownTip(HWND candidate, LPARAM data) {
    auto& found = *reinterpret_cast<std::pair<HWND, HWND>*>(data);
    wchar_t className[32] = L"";
    GetClassNameW(candidate, className, 32);
    // TRUE passes on to the next window. A tip window exists, hidden, long before it shows a tip,
    // so its presence alone says nothing and it must be visible.
    if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(candidate)) return TRUE;
    found.second = candidate;
    return FALSE;
}

HWND ShownTip() {
    std::pair<HWND, HWND> search{nullptr, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&search));
    // Null when no tip is on view, as the callback then never fills the pair.
    return search.second;
}

// The window opens under a pointer that rests on a control with a tip (the
// date's, where the window opens on this display): no tip pops up until the
// pointer moves.
TEST_F(ListWindow, ShowsNoTipBeforeThePointerMoves) {
    CListWindow window(Services());
    // Counts the calls of the waiting step below, which makes it a delay that leaves the window
    // free to work: a Sleep here would also stop the tip that the test wants to catch.
    int ticks = 0;
    // In screen coordinates, and placed before the window exists, so that the window opens under a
    // pointer at rest.
    SetCursorPos(500, 442);
    session.Run(window, "",
                {Do([](HWND w) {
                     POINT pointer;
                     GetCursorPos(&pointer);
                     RECT date;
                     GetWindowRect(GetDlgItem(w, IDC_DATE_TEXT), &date);
                     // If the window opens elsewhere or its layout changes, the pointer would rest
                     // on something else and the test would pass without showing anything; this
                     // tells it, with the date's place for choosing a new point.
                     EXPECT_EQ(WindowFromPoint(pointer), GetDlgItem(w, IDC_DATE_TEXT))
                         << "the test's premise: the date is at " << date.left << "," << date.top << " " << date.right
                         << "," << date.bottom;
                 }),
                 WaitUntil([&](HWND) { return ++ticks > 100; }),  // 1.5 s, past the tip's delay
                 Do([](HWND) {
                     // Comes before the move, since after it a tip is expected.
                     EXPECT_EQ(ShownTip(), nullptr);
                     SetCursorPos(520, 465);
                 }),
                 WaitUntil([](HWND) { return ShownTip() != nullptr; }), PressEscape()});
}

// Every line of the summary can be read, at the smallest size and larger:
// a scroll bar comes with more lines than it shows, and goes with them.
TEST_F(ListWindow, TheSummaryScrollsToItsLastLineAndAFailureIsRed) {
    CListWindow window(Services());
    // ShowSummary is called through the view's interface, so the summary can be shown without a
    // run.
    tamsel::ListWindowView& view = window;
    // Five lines, more than the summary shows at once, with bare line feeds as the session writes
    // them.
    const std::string lines =
        "Le fichier à imprimer n’a pas été fait : pdftk a refusé.\n1 diplôme créé.\nUne colonne "
        "ne nomme aucun champ.\nÀ imprimer : 0 fichier.\nLe dernier mot.";
    session.Run(window, "",
                {Do([&](HWND w) {
                     EXPECT_FALSE(HasScrollBar(w, IDC_SUMMARY));
                     // The second argument says that something failed, which is what turns the
                     // text red.
                     view.ShowSummary(lines, true);
                     EXPECT_TRUE(HasScrollBar(w, IDC_SUMMARY));
                     EXPECT_TRUE(IsRed(w, IDC_SUMMARY));
                     // The last line is there whole, and its line feed has become the carriage
                     // return and line feed that an edit control needs to break a line.
                     EXPECT_NE(Text(w, IDC_SUMMARY).find(L"\r\nLe dernier mot."), std::wstring::npos);
                     ShowWindow(w, SW_MAXIMIZE);
                 }),
                 Do([&](HWND w) {
                     EXPECT_TRUE(HasScrollBar(w, IDC_SUMMARY)) << "a maximised window shows no more lines";
                     // One line and no failure: the bar and the red must both go, not stay from
                     // the summary before.
                     view.ShowSummary("1 diplôme créé.", false);
                     EXPECT_FALSE(HasScrollBar(w, IDC_SUMMARY));
                     EXPECT_FALSE(IsRed(w, IDC_SUMMARY));
                 }),
                 PressEscape()});
}

// The patterns of names share what the window gains with what they give.
// The display is 768 pixels high: the window gains less in height.
TEST_F(ListWindow, GivesWhatTheWindowGainsToTheRowsTheEditsAndTheButtonsOnTheRight) {
    constexpr int kWider = 200, kHigher = 60;
    // Declared outside the steps because one step fills them and the next compares; the steps hold
    // them by reference.
    RECT rows{}, browse{}, generate{}, summary{}, pattern{}, given{};
    CListWindow window(Services());
    session.Run(window, "",
                {// From the smallest size, the template's.
                 Do([](HWND w) { SetWindowPos(w, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER); }), Do([&](HWND w) {
                     rows = PlaceOf(w, IDC_LIST_ROWS);
                     browse = PlaceOf(w, IDC_FORM_BROWSE);
                     generate = PlaceOf(w, IDC_GENERATE);
                     summary = PlaceOf(w, IDC_SUMMARY);
                     pattern = PlaceOf(w, IDC_PRINT_NAME);
                     given = PlaceOf(w, IDC_PRINT_NAME_PREVIEW);
                     RECT frame;
                     GetWindowRect(w, &frame);
                     // Makes the outer frame larger by these amounts. The borders keep their size,
                     // so the client area gains the same 200 by 60.
                     SetWindowPos(w, nullptr, 0, 0, frame.right - frame.left + kWider,
                                  frame.bottom - frame.top + kHigher, SWP_NOMOVE | SWP_NOZORDER);
                 }),
                 Do([&](HWND w) {
                     const RECT grownRows = PlaceOf(w, IDC_LIST_ROWS);
                     // The rows keep their top and take all the gain, in width and in height.
                     EXPECT_EQ(grownRows.right - rows.right, kWider);
                     EXPECT_EQ(grownRows.bottom - rows.bottom, kHigher);
                     EXPECT_EQ(grownRows.top, rows.top);
                     const RECT movedBrowse = PlaceOf(w, IDC_FORM_BROWSE);
                     // Moved by the full gain both ways: the button stays against the right edge
                     // and under the rows.
                     EXPECT_EQ(movedBrowse.left - browse.left, kWider);
                     EXPECT_EQ(movedBrowse.top - browse.top, kHigher);
                     const RECT movedGenerate = PlaceOf(w, IDC_GENERATE);
                     // Anchored on the left, this button goes down with the bottom of the window
                     // but not sideways.
                     EXPECT_EQ(movedGenerate.left, generate.left);
                     EXPECT_EQ(movedGenerate.top - generate.top, kHigher);
                     const RECT widerSummary = PlaceOf(w, IDC_SUMMARY);
                     EXPECT_EQ(widerSummary.right - summary.right, kWider);
                     EXPECT_EQ(widerSummary.left, summary.left);
                     const RECT widerPattern = PlaceOf(w, IDC_PRINT_NAME);
                     EXPECT_EQ(widerPattern.left, pattern.left);
                     // The pattern and its preview are side by side and each takes half: of 200
                     // pixels the pattern widens by 100.
                     EXPECT_EQ(widerPattern.right - pattern.right, kWider / 2);
                     const RECT widerGiven = PlaceOf(w, IDC_PRINT_NAME_PREVIEW);
                     // The preview begins 100 further right and ends 200 further, so it is 100
                     // wider and still clear of the pattern.
                     EXPECT_EQ(widerGiven.left - given.left, kWider / 2);
                     EXPECT_EQ(widerGiven.right - given.right, kWider);
                     // The larger window must not push one control over another either, which the
                     // single measures above would not show.
                     EXPECT_EQ(MisplacedControls(w), std::vector<std::wstring>{});
                 }),
                 PressEscape()});
}

}  // namespace
