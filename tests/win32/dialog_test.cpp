// The Windows dialog, made from its real template and driven by the
// messages a keyboard and a mouse would send, under Wine on a virtual display.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generation/form_data.h"
#include "res/resource.h"
#include "tests/pasted_lines.h"
#include "tests/recording_job.h"
#include "tests/win32/window_driver.h"
#include "ui/win32/tamsel_dlg.h"

namespace {

using Step = std::function<void(HWND dialog)>;

using tamsel::test::Text;

// A snapshot of one message box, held as plain values because the box is gone by the time a test
// reads them. Inspect fills every member but copied, which Tick adds one tick later.
struct SeenMessage {
    std::wstring caption;
    std::wstring text;
    bool exclamation = false;
    int buttons = 0;
    std::wstring buttonLabel;    // of the last of them
    bool scrolls = false;        // a read-only text area that wraps every line
    bool fitsTheScreen = false;  // within the work area
    std::wstring copied;         // the clipboard after Ctrl+C
};

// Runs a dialog modally and plays one step on it per tick of a thread timer,
// answering every message box with OK and noting what it showed. Steps wait
// while a message box is open.
class DialogSession {
public:
    // Takes the steps by value because a parameterised test passes its constant list. The counters
    // and messages are not reset here, so a session object serves one Run.
    INT_PTR Run(CTamselDlg& dialog, std::vector<Step> steps) {
        dialog_ = &dialog;
        steps_ = std::move(steps);
        // OnTick uses this pointer without a check, so it has to be set before DoModal starts
        // dispatching timer messages.
        current_ = this;
        // With no window, the timer belongs to the thread, and whichever modal loop is running
        // dispatches it. Ticks therefore go on while a message box opened by the job holds up the
        // dialog's own code. The returned identifier is what KillTimer needs.
        const UINT_PTR timer = SetTimer(nullptr, 0, 15, OnTick);
        const INT_PTR result = dialog.DoModal();
        KillTimer(nullptr, timer);
        current_ = nullptr;
        EXPECT_FALSE(outlived) << "the dialog never became active, or outlived its steps";
        return result;
    }

    std::vector<SeenMessage> messages;

private:
    // A timer callback receives no pointer of its own, so the session is reached through the
    // static current_.
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) { current_->Tick(); }

    // Does at most one thing a tick: note a box, answer a box, regain the focus, or play a step.
    // Windows gives out timer messages after the posted ones, so what one step posts is handled
    // before the next step runs.
    void Tick() {
        const HWND dialog = dialog_->m_hWnd;
        if (dialog == nullptr) return;
        if (++ticks_ > kTickLimit) {
            outlived = true;
            EndDialog(dialog, 0);
            return;
        }
        // A box is inspected and sent Ctrl+C on one tick, its clipboard read
        // and the box answered on the next.
        if (const HWND box = tamsel::test::OwnedVisibleWindow(dialog)) {
            // The handle tells the two ticks of a box apart: a new one is recorded, and the one
            // already in inspected_ is read and answered.
            if (box != inspected_) {
                messages.push_back(Inspect(box));
                inspected_ = box;
                // Emptied before Ctrl+C, so that text left by an earlier box or a paste cannot
                // pass for this box's copy.
                EmptyTheClipboard();
                tamsel::test::PressWithCtrl('C');
                return;
            }
            messages.back().copied = ClipboardText();
            // Posted, so that this callback returns before the box begins to close.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
        // Keys go to the active window, and the display may take the focus
        // away for a moment (the first window of a session above all); the
        // dialog gets its focused control back when it is active again.
        if (GetActiveWindow() != dialog || GetFocus() == nullptr) {
            // This tick is given up without advancing next_, so the step is delayed and not lost.
            SetForegroundWindow(dialog);
            return;
        }
        // The index moves on before the step is called, so a tick that arrives while the step is
        // still running cannot play it a second time. Once the steps run out, idle ticks are
        // counted until the dialog ends or is ended here.
        if (next_ < steps_.size()) {
            steps_[next_++](dialog);
        } else if (++idleTicks_ > kIdleTickLimit) {
            outlived = true;
            EndDialog(dialog, 0);
        }
    }

    static SeenMessage Inspect(HWND box) {
        SeenMessage seen;
        seen.caption = Text(box);
        // The short box and the scrolling one are both read through this control number, so the
        // tests need not know which kind was shown.
        const HWND text = GetDlgItem(box, 0xFFFF);
        seen.text = Text(text);
        const LONG textStyle = GetWindowLongW(text, GWL_STYLE);
        const LONG scrolling = ES_MULTILINE | ES_READONLY | WS_VSCROLL;
        // All three wanted styles must be present, and neither horizontal scrolling style may be,
        // since an edit control that scrolls sideways does not wrap its lines.
        seen.scrolls = (textStyle & scrolling) == scrolling && (textStyle & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
        RECT work, frame;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        GetWindowRect(box, &frame);
        seen.fitsTheScreen = frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                             frame.bottom <= work.bottom;
        // Windows hands out its stock icons as shared handles, so comparing handles is enough to
        // recognise this one.
        const HICON exclamation = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION));
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = L"";
            GetClassNameW(child, className, 32);
            const std::wstring kind = className;
            if (kind == L"Button" && IsWindowVisible(child)) {
                ++seen.buttons;
                seen.buttonLabel = Text(child);
            }
            // The type of a static control is a number in the low bits, not a flag. SS_ICON is 3,
            // so a plain bit test would also match SS_CENTER (1) and SS_RIGHT (2).
            if (kind == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                seen.exclamation = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == exclamation;
            }
        }
        return seen;
    }

    // Gives an empty string when the clipboard cannot be opened or holds no Unicode text. The text
    // is copied out before the unlock and the close, because the memory belongs to the clipboard.
    static std::wstring ClipboardText() {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    static void EmptyTheClipboard() {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }

    // At 15 ms a tick this is about 30 seconds, counted from the first tick that finds the
    // dialog's window.
    static constexpr int kTickLimit = 2000;     // a session never hangs the test program
    // About 4.5 seconds. Ticks spent on a message box or on regaining the focus are not counted.
    static constexpr int kIdleTickLimit = 300;  // the dialog should have ended by then
    static inline DialogSession* current_ = nullptr;
    CTamselDlg* dialog_ = nullptr;
    HWND inspected_ = nullptr;
    std::vector<Step> steps_;
    bool outlived = false;
    std::size_t next_ = 0;
    int ticks_ = 0;
    int idleTicks_ = 0;
};

using tamsel::test::RecordingJob;

// What a keyboard sends to the control that has the focus.
Step Key(UINT key) {
    // The focus is looked up when the step runs, not when it is built. The messages are posted so
    // that they pass through the dialog's message loop, where Tab, Enter and Escape get their
    // meaning; sent straight to the control, they would bypass it.
    return [key](HWND) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    };
}
Step Type(int control, std::wstring text) {
    return [control, text](HWND dialog) {
        // Sent, so that the focus has moved before any character is handled. TRUE says that the
        // first parameter is a control's handle and not a direction.
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, control)), TRUE);
        // One message goes out per UTF-16 unit, so a character such as 😀 arrives as two, D83D then
        // DE00.
        for (const wchar_t unit : text) PostMessageW(GetDlgItem(dialog, control), WM_CHAR, unit, 1);
    };
}
Step Click(int control) {
    // Posted, because a click may run the job and open a message box; a sent one would keep this
    // step from returning until that was over.
    return [control](HWND dialog) { PostMessageW(GetDlgItem(dialog, control), BM_CLICK, 0, 0); };
}
Step CloseRequest() {
    return [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); };
}

// Puts `text` on the clipboard, puts the caret of `control` after its first
// two characters and pastes there: with the message, or with the character
// that Ctrl+V makes.
Step PasteAfterTwoCharacters(int control, std::wstring text, bool withCtrlV) {
    return [=](HWND dialog) {
        // A fatal assertion leaves just this lambda. The session goes on with its next step, and
        // the test is still marked as failed.
        ASSERT_TRUE(tamsel::test::PutOnClipboard(dialog, text));
        const HWND field = GetDlgItem(dialog, control);
        // Equal ends make an empty selection, so the paste inserts and replaces nothing: "p"
        // pasted into "Duont" gives "Dupont".
        SendMessageW(field, EM_SETSEL, 2, 2);
        PostMessageW(field, withCtrlV ? WM_CHAR : WM_PASTE, withCtrlV ? 0x16 : 0, 0);
    };
}

// The first four members are the arguments, and x and y the origin expected from them.
struct OriginCase {
    int width, height, cx, cy;
    LONG x, y;
};

class MinimisedIcon : public testing::TestWithParam<OriginCase> {};

TEST_P(MinimisedIcon, IsCentredWithHalvesTruncatedTowardZero) {
    const OriginCase& c = GetParam();
    const POINT origin = MinimisedIconOrigin(c.width, c.height, c.cx, c.cy);
    EXPECT_EQ(origin.x, c.x);
    EXPECT_EQ(origin.y, c.y);
}

// Every row fits (size - icon + 1) / 2 in integer division. A width of 160 gives 129 / 2 = 64; a
// width of 0 gives -31 / 2 = -15, where rounding down would give -16.
INSTANTIATE_TEST_SUITE_P(Table, MinimisedIcon,
                         testing::Values(OriginCase{40, 30, 32, 32, 4, 0},  // -1 / 2 is 0, not -1
                                         OriginCase{40, 29, 32, 32, 4, -1}, OriginCase{32, 32, 32, 32, 0, 0},
                                         OriginCase{160, 28, 32, 32, 64, -1}, OriginCase{0, 0, 32, 32, -15, -15}));

TEST(TamselDialog, OpensWithItsIconTheFocusOnGenerateAndEmptyFields) {
    RecordingJob job;
    CTamselDlg dialog(nullptr, job.AsJob());
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    // Without this, a missing resource would make the icon comparisons below succeed for a dialog
    // that has no icon.
    ASSERT_NE(icon, nullptr);
    std::vector<int> tabOrder;
    DialogSession session;
    // Each Tab and the reading of the focus after it are separate steps, because the posted key is
    // handled once its own step has returned.
    const INT_PTR result = session.Run(
        dialog, {[&](HWND window) {
                     EXPECT_EQ(Text(window), L"Génération automatique de PDF");
                     EXPECT_EQ(GetFocus(), GetDlgItem(window, IDOK));
                     EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)), icon);
                     EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), icon);
                     EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_QUERYDRAGICON, 0, 0)), icon);
                     EXPECT_EQ(Text(GetDlgItem(window, IDC_NOM)), L"");
                     EXPECT_EQ(Text(GetDlgItem(window, IDC_PRENOM)), L"");
                     EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
                 },
                 Key(VK_TAB), [&](HWND) { tabOrder.push_back(GetDlgCtrlID(GetFocus())); }, Key(VK_TAB),
                 [&](HWND) { tabOrder.push_back(GetDlgCtrlID(GetFocus())); }, Key(VK_TAB),
                 [&](HWND) { tabOrder.push_back(GetDlgCtrlID(GetFocus())); }, Key(VK_TAB),
                 [&](HWND) { tabOrder.push_back(GetDlgCtrlID(GetFocus())); }, CloseRequest()});
    EXPECT_EQ(result, IDCANCEL);
    // Four Tabs go all the way round, from Generate back to Generate.
    EXPECT_EQ(tabOrder, (std::vector<int>{IDCANCEL, IDC_NOM, IDC_PRENOM, IDOK}));
    EXPECT_TRUE(job.runs.empty());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// The label becomes part of the test's name, so it is limited to characters that GoogleTest
// accepts there. The member runs is how many times the job must have been called.
struct EndingCase {
    const char* label;
    std::vector<Step> steps;
    INT_PTR result;
    std::size_t runs;
};

class Ending : public testing::TestWithParam<EndingCase> {};

TEST_P(Ending, GeneratesThenEndsOrEndsWithoutGenerating) {
    const EndingCase& c = GetParam();
    RecordingJob job;
    CTamselDlg dialog(nullptr, job.AsJob());
    DialogSession session;
    EXPECT_EQ(session.Run(dialog, c.steps), c.result);
    EXPECT_EQ(job.runs.size(), c.runs);
}

// The two rows that begin with Tab move the focus from Generate to Quit. Enter then has to press
// the focused button and not the default one, hence IDCANCEL and no run.
INSTANTIATE_TEST_SUITE_P(
    Keys, Ending,
    testing::Values(EndingCase{"EnterRightAway", {Key(VK_RETURN)}, IDOK, 1},
                    EndingCase{"EnterInTheFamilyName", {Type(IDC_NOM, L"Dupont"), Key(VK_RETURN)}, IDOK, 1},
                    EndingCase{"EnterInTheFirstName", {Type(IDC_PRENOM, L"Marie"), Key(VK_RETURN)}, IDOK, 1},
                    EndingCase{"SpaceOnGenerate", {Key(VK_SPACE)}, IDOK, 1},
                    EndingCase{"ClickOnGenerate", {Click(IDOK)}, IDOK, 1},
                    EndingCase{"Escape", {Type(IDC_NOM, L"Dupont"), Key(VK_ESCAPE)}, IDCANCEL, 0},
                    EndingCase{"ClickOnQuit", {Click(IDCANCEL)}, IDCANCEL, 0},
                    EndingCase{"EnterOnQuit", {Key(VK_TAB), Key(VK_RETURN)}, IDCANCEL, 0},
                    EndingCase{"SpaceOnQuit", {Key(VK_TAB), Key(VK_SPACE)}, IDCANCEL, 0},
                    EndingCase{"CloseRequest", {CloseRequest()}, IDCANCEL, 0}),
    [](const testing::TestParamInfo<EndingCase>& testInfo) { return testInfo.param.label; });

TEST(TamselDialog, HandsTheJobTheTypedTextsExactlyInUtf8) {
    RecordingJob job;
    CTamselDlg dialog(nullptr, job.AsJob());
    // Together with "Wałęsa " this makes 307 characters and 609 bytes in UTF-8, so a limit of 255
    // or a size counted in characters would show up as a cut name.
    const std::wstring longName(300, L'é');
    DialogSession session;
    session.Run(dialog, {Type(IDC_NOM, L"Wałęsa " + longName), Type(IDC_PRENOM, L"Łukasz Ελένη 😀"), Key(VK_RETURN)});
    ASSERT_EQ(job.runs.size(), 1u);
    EXPECT_EQ(job.runs[0].first, "Wałęsa " + Narrow(longName));
    EXPECT_EQ(job.runs[0].second, "Łukasz Ελένη 😀");
}

// A line of the shared table, pasted with Ctrl+V or with the message.
class Paste : public testing::TestWithParam<std::tuple<tamsel::test::PastedLine, bool>> {};

// The edit keeps the first line of a pasted text; the Linux fields are held to the same.
TEST_P(Paste, KeepsTheFirstLineOfThePastedText) {
    const auto& [line, withCtrlV] = GetParam();
    RecordingJob job;
    CTamselDlg dialog(nullptr, job.AsJob());
    DialogSession session;
    session.Run(dialog, {Type(IDC_NOM, L"Duont"), PasteAfterTwoCharacters(IDC_NOM, Widen(line.pasted), withCtrlV),
                         Key(VK_RETURN)});
    ASSERT_EQ(job.runs.size(), 1u);
    EXPECT_EQ(job.runs[0].first, line.kept);
}

// Combine pairs each line of the table with both ways of pasting. The suffix keeps the two
// resulting test names distinct.
INSTANTIATE_TEST_SUITE_P(Table, Paste,
                         testing::Combine(testing::ValuesIn(tamsel::test::PastedLines()), testing::Bool()),
                         [](const testing::TestParamInfo<Paste::ParamType>& testInfo) {
                             return std::string(std::get<0>(testInfo.param).label) +
                                    (std::get<1>(testInfo.param) ? "WithCtrlV" : "WithThePasteMessage");
                         });

TEST(TamselDialog, AFormDataFailureIsReportedAndTheDialogStaysOpenForAnotherTry) {
    RecordingJob job;
    // The current run is already in job.runs when this is called, so a size of 1 means the first
    // attempt, which fails; the second one ends the dialog.
    job.then = [&job](tamsel::DialogWindow& window) {
        if (job.runs.size() == 1) throw tamsel::FormDataError("tempFDF.fdf", "le disque est plein");
        window.EndWithOk();
    };
    CTamselDlg dialog(nullptr, job.AsJob());
    DialogSession session;
    // The second Enter waits until the report has been answered, because Tick deals with an open
    // box before it plays a step. It is therefore a new attempt and not the answer to the box.
    const INT_PTR result = session.Run(dialog, {Key(VK_RETURN), Key(VK_RETURN)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(job.runs.size(), 2u);
    ASSERT_EQ(session.messages.size(), 1u);
    const SeenMessage& seen = session.messages[0];
    EXPECT_EQ(seen.caption, L"tamsel_dialog_tests") << "the executable's name without extension";
    EXPECT_EQ(seen.text, L"Impossible d’écrire le fichier « tempFDF.fdf » : le disque est plein.");
    EXPECT_TRUE(seen.exclamation);
    EXPECT_EQ(seen.buttons, 1);
}

// A report's text without line breaks: the text area may break a run it
// cannot wrap.
std::wstring Unbroken(const std::wstring& text) { return std::regex_replace(text, std::wregex(L"\r\n"), L""); }

// The member bytes is the report as the job passes it on, shown is the text expected with its line
// breaks, and scrolls tells whether the scrolling text area is expected.
struct ReportCase {
    const char* label;
    std::string bytes;
    std::wstring shown;
    bool scrolls;
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, IsAWarningWithOneOkThatFitsTheScreenAndCopiesWhole) {
    const ReportCase& c = GetParam();
    RecordingJob job;
    job.then = [&c](tamsel::DialogWindow& window) {
        window.ShowMessage(c.bytes);
        window.EndWithOk();
    };
    CTamselDlg dialog(nullptr, job.AsJob());
    DialogSession session;
    EXPECT_EQ(session.Run(dialog, {Key(VK_RETURN)}), IDOK);
    ASSERT_EQ(session.messages.size(), 1u);
    const SeenMessage& seen = session.messages[0];
    // Breaks are ignored on screen but not in the copy checked below, which must match exactly:
    // breaks added for display must not reach the clipboard.
    EXPECT_EQ(Unbroken(seen.text), Unbroken(c.shown));
    EXPECT_EQ(seen.caption, L"tamsel_dialog_tests");
    EXPECT_TRUE(seen.exclamation);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.buttonLabel, L"OK");
    EXPECT_EQ(seen.scrolls, c.scrolls);
    EXPECT_TRUE(seen.fitsTheScreen);
    EXPECT_EQ(seen.copied, c.shown);
}

// The last line ends with a line feed too. For 3000 lines this makes 31,890 bytes, under the 64 KB
// at which the last row of the table is cut, so the whole text is expected.
std::string LineFeedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "ligne " + std::to_string(i) + "\n";
    return text;
}
std::wstring Lines(int count) { return Widen(std::regex_replace(LineFeedLines(count), std::regex("\n"), "\r\n")); }

// The byte C9 followed by "c" is not valid UTF-8 and has to be read as Windows-1252. Its literal
// is split because "c" is a hexadecimal digit and would join the escape. In the last row,
// 1,000,000 - 65,536 leaves the 934,464 bytes named in the notice.
INSTANTIATE_TEST_SUITE_P(
    Table, Report,
    testing::Values(ReportCase{"Windows1252",
                               "\xC9"
                               "chec : <b>formulaire</b> introuvable\r\n",
                               L"Échec : <b>formulaire</b> introuvable\r\n", false},
                    ReportCase{"ExactlyTwoKilobytesOnOneLine", std::string(2048, 'x'), std::wstring(2048, L'x'), true},
                    ReportCase{"LineFeedsBecomeLineBreaks", LineFeedLines(3000), Lines(3000), true},
                    ReportCase{"OneMegabyteOnOneLine", std::string(1000000, 'y'),
                               std::wstring(64 * 1024, L'y') +
                                   L"\r\n\r\n[…] Texte trop long : les 934\u00A0464 octets suivants ne sont pas "
                                   L"affichés.",
                               true}),
    [](const testing::TestParamInfo<ReportCase>& testInfo) { return testInfo.param.label; });

// Enter pressed again while the tool runs was meant for the dialog: the
// report that follows must still be there to be read.
TEST(TamselDialog, KeysPressedWhileTheToolRunsDoNotCloseItsReport) {
    RecordingJob job;
    job.then = [](tamsel::DialogWindow& window) {
        // One short report and one of 3000 characters, so that both kinds of box are tried.
        for (const std::string& report : {std::string("Le formulaire est introuvable."), std::string(3000, 'z')}) {
            INPUT keys[2] = {};  // Enter, as the keyboard gives it
            for (INPUT& key : keys) {
                key.type = INPUT_KEYBOARD;
                key.ki.wVk = VK_RETURN;
            }
            keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
            // Enter is put in the input queue before the box exists, so it is waiting when the box
            // opens. A box that it closed before a tick would be absent from messages, which the
            // count of 2 below would reveal.
            SendInput(2, keys, sizeof(INPUT));
            window.ShowMessage(report);
        }
        window.EndWithOk();
    };
    CTamselDlg dialog(nullptr, job.AsJob());
    DialogSession session;
    EXPECT_EQ(session.Run(dialog, {Key(VK_RETURN)}), IDOK);
    ASSERT_EQ(session.messages.size(), 2u);
    EXPECT_EQ(session.messages[0].text, L"Le formulaire est introuvable.");
    EXPECT_EQ(Unbroken(session.messages[1].text), std::wstring(3000, L'z'));
}

// The application's side of command routing.
struct RecordingTarget : CCmdTarget {
    // Records every command but claims just ID_HELP as handled.
    bool OnCmdMsg(UINT commandId) override {
        commands.push_back(commandId);
        return commandId == ID_HELP;
    }
    std::vector<UINT> commands;
};

TEST(TamselDialog, HelpGoesToTheApplicationAndChangesNothing) {
    RecordingTarget application;
    RecordingJob job;
    CTamselDlg dialog(&application, job.AsJob());
    DialogSession session;
    // Help is asked for in two ways, by the system's message and by the command, and each must
    // reach the application once. The close request that follows shows that the dialog was still
    // open.
    const INT_PTR result =
        session.Run(dialog, {[](HWND window) {
                                 // What the system sends for F1.
                                 HELPINFO help{};
                                 help.cbSize = sizeof help;
                                 help.iContextType = HELPINFO_WINDOW;
                                 help.hItemHandle = GetFocus();
                                 // Sent and not posted, because help is a local variable and its
                                 // address is no longer valid once this step returns.
                                 SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
                             },
                             [](HWND window) { PostMessageW(window, WM_COMMAND, ID_HELP, 0); }, CloseRequest()});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(application.commands, (std::vector<UINT>{ID_HELP, ID_HELP}));
    EXPECT_TRUE(job.runs.empty());
}

}  // namespace
