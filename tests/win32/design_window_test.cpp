// The placement window on its real template, driven under Wine on a virtual
// display: a PNG design drawn, its boxes dragged, resized, moved with the
// arrow keys and typed as numbers; a PDF design shown as a blank page with
// its notes; « Aperçu » and « Enregistrer » with the real pdftk behind the
// bridge, the old form kept as « diplome (ancien).pdf »; bad designs.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/form_saving.h"
#include "design/form_template.h"
#include "design/placement.h"
#include "filler/form_filler_runner.h"
#include "folders/paths.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "res/design_resource.h"
#include "res/list_resource.h"
#include "tests/design/design_files.h"
#include "tests/test_support.h"
#include "tests/win32/window_driver.h"
#include "tests/win32/window_session.h"
#include "ui/win32/design_picture.h"
#include "ui/win32/design_window.h"
#include "ui/win32/list_window.h"

namespace {

namespace design = tamsel::design;
using tamsel::platform::Narrow;
using tamsel::platform::Widen;
using tamsel::test::Do;
using tamsel::test::Enabled;
using tamsel::test::PlaceOf;
using tamsel::test::Step;
using tamsel::test::Text;
using tamsel::test::WaitUntil;

// A diploma as a school scans it, 840 x 594 pixels (A4 across, with no
// density given): cream paper, a navy frame with a gold line inside, a
// title and the lines of the text and the signatures in grey.
std::string ScannedDiploma() {
    constexpr unsigned kWidth = 840, kHeight = 594;
    const auto colourAt = [](unsigned x, unsigned y) -> std::array<unsigned char, 3> {
        // The distance in pixels from the nearest border, so one comparison draws a frame on all
        // four sides. For example (20, 300) gives 20, which is navy, (41, 300) gives 41, which is
        // gold, and (35, 300) gives 35, the paper between the two.
        const unsigned edge = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
        if (edge >= 18 && edge < 30) return {30, 40, 110};
        if (edge >= 40 && edge < 43) return {190, 150, 60};
        if (y >= 90 && y < 124 && x >= 230 && x < 610) return {30, 40, 110};
        if ((y == 420 || y == 421) && ((x >= 100 && x < 330) || (x >= 510 && x < 740))) return {90, 90, 90};
        if (y >= 160 && y < 168 && x >= 300 && x < 540) return {150, 150, 150};
        return {250, 246, 232};
    };
    std::string rows;
    for (unsigned y = 0; y < kHeight; ++y) {
        // Each row of raw PNG data begins with a filter byte, here 0 for no filter, so a row is 1
        // + 840 x 3 = 2521 bytes. Without that byte each row would be read shifted.
        rows += '\0';
        for (unsigned x = 0; x < kWidth; ++x) {
            for (const unsigned char channel : colourAt(x, y)) rows += static_cast<char>(channel);
        }
    }
    // Depth 8 and colour type 2 mean three bytes per pixel, red, green and blue, which is what the
    // loop above appends. The signatures further down use colour type 6, with a fourth byte for
    // alpha.
    return tamsel::test::MakePng(kWidth, kHeight, 8, 2, rows);
}

// Where on the page control a point of the page lies, in millimetres.
POINT OnControl(const CDesignWindow& window, double x, double y) {
    // The result is in the client coordinates of the page control, as mouse messages carry them.
    // The page need not start at the control's corner, so its left and top are added after
    // scaling: at 2 pixels per millimetre, x = 10 lies 20 pixels right of the page's left edge.
    const RECT page = window.page()->PageRect();
    const double scale = window.page()->Scale().pixelsPerMillimetre;
    return {page.left + static_cast<LONG>(std::lround(x * scale)),
            page.top + static_cast<LONG>(std::lround(y * scale))};
}

// Sends one mouse message and returns once the control has handled it, so a caller can read the
// new placement on its next line. The left button is reported as held for the press and the moves
// and as no longer held for the release.
void Mouse(HWND control, UINT message, POINT point) {
    SendMessageW(control, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

// A drag of the page from `from` by `by` pixels, as the mouse makes it.
void Drag(HWND window, POINT from, POINT by) {
    const HWND page = GetDlgItem(window, IDC_DESIGN_PAGE);
    Mouse(page, WM_LBUTTONDOWN, from);
    // A first move to half the distance makes the control handle a drag in progress and not a
    // single jump. Integer halving may round, but the next move gives the whole distance: for
    // {-40, 30} the moves are {-20, 15} and {-40, 30}.
    Mouse(page, WM_MOUSEMOVE, {from.x + by.x / 2, from.y + by.y / 2});
    Mouse(page, WM_MOUSEMOVE, {from.x + by.x, from.y + by.y});
    Mouse(page, WM_LBUTTONUP, {from.x + by.x, from.y + by.y});
}

// Posts the key, so that it passes through the message loop as a typed key does. It has not been
// handled when this returns: wait for its effect in a later step. The 1 is the repeat count;
// 0xC0000001 adds the two bits that mark a key going up that was down.
void PostKey(HWND control, WORD key) {
    PostMessageW(control, WM_KEYDOWN, key, 1);
    PostMessageW(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a user's
// choice would cause is sent by hand. Without it the window would go on with the former item.
// Items count from 0.
void Choose(HWND window, int combo, int item) {
    SendDlgItemMessageW(window, combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, combo)));
}

// Half the tenth of a millimetre the boxes keep to.
constexpr double kGrid = 0.05 + 1e-9;

std::wstring Millimetres(double value) { return Widen(design::MillimetresText(value)); }

// Opens a placement window in a scratch folder that holds a scanned diploma, and drives it through
// a list of steps. What the window asks to open or reports as saved is collected in `opened` and
// `saved`; its message boxes and file choices go through `session`. Tests read these after the
// run, or wait on them within a step.
class DesignWindow : public testing::Test {
protected:
    void SetUp() override {
        // The relative name lands in the scratch folder, which became the working directory when
        // the fixture was constructed, before SetUp runs.
        tamsel::test::WriteFile("dessin.png", ScannedDiploma());
        // Debian's pdftk behind the bridge, built beside this program.
        std::wstring self = tamsel::platform::ProgramPath();
        // Keeps the folder with its last separator: "C:\t\tests.exe" gives "C:\t\" and then the
        // bridge's name. Had the path no separator, npos + 1 would wrap to 0 and leave the bare
        // name.
        formFiller = Narrow(self.substr(0, self.find_last_of(L"\\/") + 1)) + "pdftk_bridge.exe";
    }

    // Takes the value of `formFiller` at the time of the call, so a test that wants another
    // program must set it before calling this. The two callbacks hold a pointer to the fixture,
    // which outlives the windows the test bodies create.
    DesignWindowServices Services() {
        return {formFiller, tamsel::FormFillerRunner(), [this](const std::string& file) { opened.push_back(file); },
                [this](const std::string& form) { saved.push_back(form); }};
    }

    // Plays the steps against a window that has no owner. The handle is looked up through a lambda
    // because it does not exist until `window.Run` has created the window; `window` is held by
    // reference and must live until Play returns.
    void Run(CDesignWindow& window, std::vector<Step> steps) {
        session.close = [](HWND w) { EndDialog(w, IDCANCEL); };
        session.Play([&window] { return window.m_hWnd; },
                     [&window] {
                         window.Run(nullptr);
                         return 0;
                     },
                     std::move(steps));
    }

    // The design is read after the window has opened, and the list of boxes is empty until then.
    // Steps that use the page, the scale or the editor must come after this one.
    static Step WaitForTheDesign() {
        return WaitUntil([](HWND w) { return SendDlgItemMessageW(w, IDC_BOX_CHOICE, CB_GETCOUNT, 0, 0) > 0; });
    }
    // Posts the command, so that the step returns before the dialog begins to end.
    static Step Close() {
        return Do([](HWND w) { PostMessageW(w, WM_COMMAND, IDCANCEL, 0); });
    }

    // Declared first and so destroyed last: the working directory stays the scratch folder until
    // the other members are gone.
    tamsel::test::ScratchDirectory scratch;
    std::string formFiller;
    std::vector<std::string> opened;
    std::vector<std::string> saved;
    tamsel::test::WindowSession session;
};

// A picture of 3 x 2 pixels, each's blue its number: 0 1 2 over 3 4 5.
tamsel::platform::PixelsOnWhite Numbered() {
    tamsel::platform::PixelsOnWhite picture{3, 2, {}};
    // Three bytes per pixel in the order blue, green, red, with no padding between rows: 18 bytes
    // in all. With the number in blue alone, a pixel can be recognised by its first byte.
    for (unsigned char number = 0; number < 6; ++number) picture.bgr.insert(picture.bgr.end(), {number, 0, 0});
    return picture;
}

// Follows the six numbers through the eight EXIF orientations. Orientation 6, for example, is a
// quarter turn clockwise: the left column read upwards, 3 0, becomes the first row, followed by 4
// 1 and 5 2, so the picture is 2 wide and 3 high.
TEST(DesignPicture, TurnsAPictureUprightAsItsExifOrientationSays) {
    const struct {
        int orientation;
        unsigned width;
        std::vector<unsigned char> shown;  // the numbers, row by row
    } cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}}, {4, 3, {3, 4, 5, 0, 1, 2}},
        {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}}, {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}},
    };
    for (const auto& [orientation, width, shown] : cases) {
        const tamsel::platform::PixelsOnWhite upright = Upright(Numbered(), orientation);
        EXPECT_EQ(upright.width, width) << "orientation " << orientation;
        // There are six pixels whichever way the picture is turned, so the height follows from the
        // width: 6 / 3 = 2 for orientations 1 to 4 and 6 / 2 = 3 for those that swap the axes.
        EXPECT_EQ(upright.height, 6 / width) << "orientation " << orientation;
        std::vector<unsigned char> numbers;
        // Steps from pixel to pixel and takes the blue byte, where Numbered put the number.
        for (std::size_t i = 0; i < upright.bgr.size(); i += 3) numbers.push_back(upright.bgr[i]);
        EXPECT_EQ(numbers, shown) << "orientation " << orientation;
    }
}

// Averages are whole numbers, rounded down: the left pixel is (0 + 3) / 2 = 1 and the right one 12
// / 4 = 3. Since the numbers are in blue, the low byte of a scaled pixel, the averages can be
// compared as they are.
TEST(DesignPicture, ShrinksByAveragingAndGrowsByRepeating) {
    // 0 1 2 over 3 4 5, two pixels across and one down: the columns 0 and
    // 1-2 of both rows.
    EXPECT_EQ(ScaledPixels(Numbered(), 2, 1), (std::vector<std::uint32_t>{(0 + 3) / 2, (1 + 2 + 4 + 5) / 4}));
    tamsel::platform::PixelsOnWhite dot{1, 1, {10, 20, 30}};
    // The bytes 10, 20, 30 are blue, green and red, which packed with blue lowest give 0x1E140A.
    // One pixel grown to 2 x 2 is that value four times.
    EXPECT_EQ(ScaledPixels(dot, 2, 2), std::vector<std::uint32_t>(4, 0x1E140A));
    // A size with a zero side gives no pixels and no division by zero.
    EXPECT_TRUE(ScaledPixels(dot, 0, 2).empty());
}

// One window goes through all the steps, so each begins with what the last one left: the box
// chosen, its place and any problem shown. Changing the order, or leaving out a step that restores
// a valid number, changes what the later checks see.
TEST_F(DesignWindow, DrawsAPictureDesignAndMovesItsBoxesByTheMouseTheKeysAndTheNumbers) {
    CDesignWindow window("dessin.png", Services());
    // Lives outside the steps because several of them share it. It holds the name's box as it was
    // before the next movement, and is taken again after the drags so that the key steps compare
    // with the right place.
    design::Box start;
    Run(window, {WaitForTheDesign(), Do([&](HWND w) {
                     EXPECT_EQ(Text(w), L"Tamsel — formulaire d’après « dessin.png »");
                     EXPECT_EQ(Text(w, IDC_DESIGN_STATUS), L"Page de 297 × 210 mm.");
                     // The arrow keys tried below move the box while the page has the focus, so
                     // the window has to give it the focus at the start.
                     EXPECT_EQ(GetFocus(), GetDlgItem(w, IDC_DESIGN_PAGE));
                     EXPECT_TRUE(Enabled(w, IDC_DESIGN_PREVIEW));
                     EXPECT_EQ(Text(w, IDC_PLACEMENT_PROBLEM), L"");
                     EXPECT_EQ(tamsel::test::MnemonicClashes(w), std::vector<std::wstring>{});
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window"));
                     // The name's box is dragged by its middle, 40 pixels left and 30 down; the
                     // boxes keep to a tenth of a millimetre.
                     start = window.editor().placement().name.box;
                     // Pixels are turned into millimetres with the window's own scale, so the
                     // expected distance holds for any size of display. At 2 pixels per
                     // millimetre, 40 pixels would be 20 mm.
                     const double scale = window.page()->Scale().pixelsPerMillimetre;
                     Drag(w, OnControl(window, start.x + start.width / 2, start.y + start.height / 2), {-40, 30});
                     const design::Box moved = window.editor().placement().name.box;
                     EXPECT_NEAR(moved.x, start.x - 40 / scale, kGrid);
                     EXPECT_NEAR(moved.y, start.y + 30 / scale, kGrid);
                     EXPECT_NEAR(moved.width, start.width, kGrid);
                     EXPECT_EQ(Text(w, IDC_BOX_X), Millimetres(moved.x));
                     EXPECT_EQ(Text(w, IDC_BOX_Y), Millimetres(moved.y));
                     // Its bottom right corner, 40 pixels further down: only its height grows.
                     Drag(w, OnControl(window, moved.x + moved.width, moved.y + moved.height), {0, 40});
                     // The earlier drag moved the box without resizing it, so the height is
                     // compared with that of `start`. The x below must not have changed either,
                     // since the corner was dragged straight down.
                     EXPECT_NEAR(window.editor().placement().name.box.height, start.height + 40 / scale, kGrid);
                     EXPECT_NEAR(window.editor().placement().name.box.x, moved.x, kGrid);
                     EXPECT_EQ(Text(w, IDC_BOX_HEIGHT), Millimetres(window.editor().placement().name.box.height));
                     // Both key steps start from this box: the left arrow alone moves x by
                     // kSmallStep, then Shift with the up arrow moves y by kLargeStep. The key is
                     // posted, hence the wait in the next step before the second key is pressed.
                     start = window.editor().placement().name.box;
                     PostKey(GetDlgItem(w, IDC_DESIGN_PAGE), VK_LEFT);
                 }),
                 WaitUntil([&](HWND w) { return Text(w, IDC_BOX_X) == Millimetres(start.x - design::kSmallStep); }),
                 Do([](HWND) { tamsel::test::PressWith(VK_SHIFT, VK_UP); }),
                 WaitUntil([&](HWND w) { return Text(w, IDC_BOX_Y) == Millimetres(start.y - design::kLargeStep); }),
                 Do([&](HWND w) {
                     EXPECT_EQ(window.editor().placement().name.box.width, start.width);
                     // Numbers typed, with a comma: the box follows each at once.
                     SetDlgItemTextW(w, IDC_BOX_Y, L"12,5");
                     // Setting an edit control's text notifies its parent before returning, so the
                     // placement can be checked without a wait. "12,5" is read as 12.5; further
                     // down "200.5" shows that a point does as well.
                     EXPECT_EQ(window.editor().placement().name.box.y, 12.5);
                     // Two kinds of bad width follow: a word that is no number, and 400, which is
                     // a number but wider than the 297 mm page. Each shows its problem; the word
                     // is seen to disable saving and the excess width to disable the preview,
                     // until 200.5 clears the problem.
                     SetDlgItemTextW(w, IDC_BOX_WIDTH, L"trois");
                     EXPECT_EQ(Text(w, IDC_PLACEMENT_PROBLEM), L"« trois » n’est pas un nombre de millimètres.");
                     EXPECT_FALSE(Enabled(w, IDC_DESIGN_SAVE));
                     SetDlgItemTextW(w, IDC_BOX_WIDTH, L"400");
                     EXPECT_NE(Narrow(Text(w, IDC_PLACEMENT_PROBLEM)).find("sort de la page, qui mesure 297 × 210 mm."),
                               std::string::npos)
                         << Narrow(Text(w, IDC_PLACEMENT_PROBLEM));
                     EXPECT_FALSE(Enabled(w, IDC_DESIGN_PREVIEW));
                     SetDlgItemTextW(w, IDC_BOX_WIDTH, L"200.5");
                     EXPECT_EQ(window.editor().placement().name.box.width, 200.5);
                     EXPECT_EQ(Text(w, IDC_PLACEMENT_PROBLEM), L"");
                     EXPECT_TRUE(Enabled(w, IDC_DESIGN_PREVIEW));
                     // "au plus 14" leaves the size automatic with 14 as its upper limit. A plain
                     // "24" fixes the size and resets the limit to kAutomaticSize, so the two
                     // forms do not leave traces of each other.
                     SetDlgItemTextW(w, IDC_BOX_SIZE, L"au plus 14");
                     EXPECT_EQ(window.editor().placement().name.fontSize, design::kAutomaticSize);
                     EXPECT_EQ(window.editor().placement().name.largestSize, 14);
                     SetDlgItemTextW(w, IDC_BOX_SIZE, L"24");
                     EXPECT_EQ(window.editor().placement().name.fontSize, 24);
                     EXPECT_EQ(window.editor().placement().name.largestSize, design::kAutomaticSize);
                     // The date's box, placed at the bottom right by a preset, aligned there.
                     Choose(w, IDC_BOX_CHOICE, 1);
                     EXPECT_EQ(Text(w, IDC_BOX_SIZE), L"");  // automatic
                     Choose(w, IDC_PRESETS, 5);
                     // Ties the item number used above to its label: if the presets are reordered,
                     // this fails and shows why the alignment checks around it no longer fit.
                     EXPECT_EQ(design::PresetLabel(design::kPresets[5]), "Date en bas à droite");
                     EXPECT_EQ(window.editor().placement().date.alignment, design::Alignment::Right);
                     EXPECT_EQ(Text(w, IDC_BOX_ALIGNMENT), L"À droite");
                     // An alignment set by a preset can still be changed by hand; item 1 is the
                     // centre.
                     Choose(w, IDC_BOX_ALIGNMENT, 1);
                     EXPECT_EQ(window.editor().placement().date.alignment, design::Alignment::Centre);
                     // A box of the school's own, for the list's « Classe » column.
                     EXPECT_FALSE(Enabled(w, IDC_REMOVE_BOX));
                     SetDlgItemTextW(w, IDC_EXTRA_FIELD, L" Classe ");
                     SendMessageW(w, WM_COMMAND, IDC_ADD_BOX, 0);
                     // Guards the access to extras[0] on the next line. An ASSERT returns from
                     // this lambda alone, so the later steps still run after a failure.
                     ASSERT_EQ(window.editor().placement().extras.size(), 1u);
                     EXPECT_EQ(window.editor().placement().extras[0].field, "Classe");
                     EXPECT_EQ(Text(w, IDC_BOX_CHOICE), L"Classe");
                     EXPECT_EQ(Text(w, IDC_EXTRA_FIELD), L"");
                     EXPECT_TRUE(Enabled(w, IDC_REMOVE_BOX));
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-moved"));
                     // The name's and the date's fields are Tamsel's own.
                     SetDlgItemTextW(w, IDC_EXTRA_FIELD, L"TextBox");
                     // Posted, unlike the first addition, because the refusal opens a message box:
                     // a sent message would not return until that box closed. The next step waits
                     // for the box to be recorded.
                     PostMessageW(w, WM_COMMAND, IDC_ADD_BOX, 0);
                 }),
                 WaitUntil([&](HWND) { return session.boxes.size() == 1; }), Do([&](HWND w) {
                     // The refusal added nothing and left « Classe » chosen, so the removal that
                     // follows takes that box away and leaves the name and the date, two items.
                     EXPECT_EQ(window.editor().placement().extras.size(), 1u);
                     SendMessageW(w, WM_COMMAND, IDC_REMOVE_BOX, 0);
                     EXPECT_TRUE(window.editor().placement().extras.empty());
                     EXPECT_EQ(SendDlgItemMessageW(w, IDC_BOX_CHOICE, CB_GETCOUNT, 0, 0), 2);
                     EXPECT_FALSE(Enabled(w, IDC_REMOVE_BOX));
                     // A signature, in a box of its proportions, removed as an extra box is.
                     tamsel::test::WriteFile("signature.png",
                                             tamsel::test::MakePng(30, 10, 8, 6, std::string(10 * 121, '\0')));
                     // The picture is 30 x 10 pixels with alpha: ten rows of one filter byte and
                     // 30 x 4 zero bytes, 121 bytes each, so it is transparent throughout. The
                     // name set here is the answer to the file choice that the next command asks
                     // for.
                     session.chosenFile = L"signature.png";
                     SendMessageW(w, WM_COMMAND, IDC_ADD_PICTURE, 0);
                     ASSERT_EQ(window.editor().placement().pictures.size(), 1u);
                     EXPECT_EQ(Text(w, IDC_BOX_CHOICE), L"Image signature.png");
                     const design::Box picture = window.editor().placement().pictures[0].placement.box;
                     // 30 / 10 = 3. The tolerance leaves room for sides kept to a tenth of a
                     // millimetre: a box of 40.0 by 13.3, for instance, has the ratio 3.008.
                     EXPECT_NEAR(picture.width / picture.height, 3, 0.05);
                     EXPECT_TRUE(Enabled(w, IDC_REMOVE_BOX));
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-picture"));
                     SendMessageW(w, WM_COMMAND, IDC_REMOVE_BOX, 0);
                     EXPECT_TRUE(window.editor().placement().pictures.empty());
                 }),
                 Close()});
    // The one box expected is the refusal of the field name "TextBox". The ASSERT keeps the access
    // to boxes[0] from running on an empty list.
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_NE(Narrow(session.boxes[0]).find("TextBox"), std::string::npos) << Narrow(session.boxes[0]);
    EXPECT_TRUE(saved.empty());
}

// Makes the window 120 pixels wider and 80 higher, then compares places taken before and after.
// The page's right and bottom edges take the whole gain, the numbers move 120 right at the same
// height, and the closing button moves by both amounts.
TEST_F(DesignWindow, GivesWhatTheWindowGainsToThePageAndKeepsTheNumbersAtItsRight) {
    RECT page{}, x{}, close{};
    double scale = 0;
    CDesignWindow window("dessin.png", Services());
    Run(window, {WaitForTheDesign(), Do([&](HWND w) {
                     page = PlaceOf(w, IDC_DESIGN_PAGE);
                     x = PlaceOf(w, IDC_BOX_X);
                     close = PlaceOf(w, IDCANCEL);
                     scale = window.page()->Scale().pixelsPerMillimetre;
                     RECT frame;
                     GetWindowRect(w, &frame);
                     // With SWP_NOMOVE the two zeros are ignored and the window stays where it is;
                     // only its size changes.
                     SetWindowPos(w, nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top + 80,
                                  SWP_NOMOVE | SWP_NOZORDER);
                 }),
                 Do([&](HWND w) {
                     const RECT grown = PlaceOf(w, IDC_DESIGN_PAGE);
                     EXPECT_EQ(grown.right - page.right, 120);
                     EXPECT_EQ(grown.bottom - page.bottom, 80);
                     EXPECT_GT(window.page()->Scale().pixelsPerMillimetre, scale);
                     EXPECT_EQ(PlaceOf(w, IDC_BOX_X).left - x.left, 120);
                     EXPECT_EQ(PlaceOf(w, IDC_BOX_X).top, x.top);
                     EXPECT_EQ(PlaceOf(w, IDCANCEL).left - close.left, 120);
                     EXPECT_EQ(PlaceOf(w, IDCANCEL).top - close.top, 80);
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-grown"));
                 }),
                 Close()});
}

TEST_F(DesignWindow, PreviewsAndSavesTheFormAsTheWorkingFoldersDiplomeKeepingTheOldOne) {
    // Recognisable bytes stand for the earlier form, so that the end of the test can tell that the
    // file was renamed with its content unchanged and not written anew.
    tamsel::test::WriteFile("diplome.pdf", "%PDF-1.4 the school's earlier form");
    const std::string offered = tamsel::JoinPath(tamsel::platform::WorkingFolder(), "diplome.pdf");
    // Taken before the run, while the earlier form is still in place: saving changes the very file
    // the question is about.
    const std::string question = *design::ReplaceQuestion(offered);
    session.chosenFile = Widen(offered);
    session.answers = {IDYES};
    session.tickLimit = 8000;  // each step starts a Java machine
    CDesignWindow window("dessin.png", Services());
    // The preview has to be finished before saving is asked for, so the wait looks for both the
    // opened file and the save button enabled again. Both commands are posted, which lets their
    // steps return while the work goes on.
    Run(window, {WaitForTheDesign(), Do([](HWND w) { PostMessageW(w, WM_COMMAND, IDC_DESIGN_PREVIEW, 0); }),
                 WaitUntil([&](HWND w) { return !opened.empty() && Enabled(w, IDC_DESIGN_SAVE); }),
                 Do([](HWND w) { PostMessageW(w, WM_COMMAND, IDC_DESIGN_SAVE, 0); }),
                 WaitUntil([&](HWND) { return !saved.empty(); }), Do([&](HWND w) {
                     EXPECT_EQ(Text(w, IDC_DESIGN_STATUS),
                               L"Formulaire enregistré : « " + Widen(offered) +
                                   L" ». L’ancien est gardé sous le nom « diplome (ancien).pdf ».");
                 }),
                 Close()});
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 matches at the very start or not at all, so this asks whether the file
    // begins with "%PDF-" without searching the rest. The same test is used for the other forms
    // below.
    EXPECT_EQ(tamsel::test::ReadFile(std::filesystem::path(Widen(opened[0]))).rfind("%PDF-", 0), 0u);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(Narrow(session.boxes[0]), question);
    EXPECT_EQ(saved, std::vector<std::string>{offered});
    EXPECT_EQ(tamsel::test::ReadFile("diplome (ancien).pdf"), "%PDF-1.4 the school's earlier form");
    const std::string form = tamsel::test::ReadFile("diplome.pdf");
    EXPECT_EQ(form.rfind("%PDF-", 0), 0u);
    EXPECT_NE(form.find("TextBox1"), std::string::npos) << "the form has no date field";
}

// « Papier pré-imprimé »: the form saved has only the fields, on the
// design's page.
TEST_F(DesignWindow, SavesTheFormWithoutTheDesignForPrintedPaper) {
    // No file has this name yet, so saving needs no answer about replacing one, and none is
    // prepared.
    const std::string form = tamsel::JoinPath(tamsel::platform::WorkingFolder(), "papier.pdf");
    session.chosenFile = Widen(form);
    CDesignWindow window("dessin.png", Services());
    Run(window, {WaitForTheDesign(), Do([](HWND w) {
                     EXPECT_EQ(Text(w, IDC_PRINTED_PAPER), L"Papier pré-imprimé : ne pas imprimer le dessin");
                     EXPECT_EQ(IsDlgButtonChecked(w, IDC_PRINTED_PAPER), static_cast<UINT>(BST_UNCHECKED));
                     // BM_CLICK goes through the box's own click handling, which both toggles it
                     // and tells the window. Setting the check state directly would skip the
                     // notification.
                     SendDlgItemMessageW(w, IDC_PRINTED_PAPER, BM_CLICK, 0, 0);
                     EXPECT_EQ(IsDlgButtonChecked(w, IDC_PRINTED_PAPER), static_cast<UINT>(BST_CHECKED));
                     PostMessageW(w, WM_COMMAND, IDC_DESIGN_SAVE, 0);
                 }),
                 WaitUntil([&](HWND) { return !saved.empty(); }), Close()});
    EXPECT_EQ(saved, std::vector<std::string>{form});
    // Builds the expected form from the window's own page and placement, which the object still
    // holds after the dialog has ended. Equality byte for byte then shows that nothing of the
    // picture was added under the fields.
    const std::string filled =
        design::FillFormTemplate(design::EmbeddedFormTemplate(), window.editor().page(), window.editor().placement());
    EXPECT_TRUE(tamsel::test::ReadFile("papier.pdf") == design::PrintedAtTrueSize(filled))
        << "the design is under the fields";
}

// A form filler that cannot be started: « Aperçu » says why, nothing is
// opened, and the window can try again.
TEST_F(DesignWindow, SaysWhyAPreviewFailedAndStaysUsable) {
    // Set before Services(), which copies the path. The file does not exist in the scratch folder,
    // so the form filler cannot start.
    formFiller = tamsel::JoinPath(tamsel::platform::WorkingFolder(), "absent.exe");
    CDesignWindow window("dessin.png", Services());
    Run(window, {WaitForTheDesign(), Do([](HWND w) { PostMessageW(w, WM_COMMAND, IDC_DESIGN_PREVIEW, 0); }),
                 WaitUntil([&](HWND w) { return session.boxes.size() == 1 && Enabled(w, IDC_DESIGN_PREVIEW); }),
                 Do([](HWND w) { EXPECT_EQ(Text(w, IDC_DESIGN_STATUS), L""); }), Close()});
    ASSERT_EQ(session.boxes.size(), 1u);
    // Compares the beginning alone, since what follows is the reason the program could not be
    // started.
    EXPECT_EQ(Narrow(session.boxes[0]).rfind("Le dessin « dessin.png » n’a pas pu être mis sous les champs : ", 0), 0u)
        << Narrow(session.boxes[0]);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesignWindow, ShowsAPdfDesignAsABlankPageWithItsNotes) {
    // The certificate form with its date field renamed: no Tamsel form, whose fields the window would show.
    std::string fields = tamsel::test::ReadFile(TAMSEL_TEMPLATE);
    // The 13 characters of the old name are replaced by 13 others, so the byte offsets recorded in
    // the PDF stay right. Were the name not found, replace would throw and the test would fail.
    fields.replace(fields.find("/T (TextBox1)"), 13, "/T (TextBoxZ)");
    tamsel::test::WriteFile("modele.pdf", fields);
    session.tickLimit = 8000;
    CDesignWindow window("modele.pdf", Services());
    Run(window, {WaitForTheDesign(), Do([&](HWND w) {
                     EXPECT_EQ(Narrow(Text(w, IDC_DESIGN_NOTES)),
                               "Le dessin « modele.pdf » a déjà 5 champs : le formulaire ne les garde pas, il n’a que "
                               "le nom et la date de Tamsel.");
                     EXPECT_TRUE(Enabled(w, IDC_DESIGN_SAVE));
                     EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-pdf"));
                 }),
                 Close()});
    EXPECT_TRUE(session.boxes.empty());
}

// « Créer d’après un dessin… » beside the list window's form: the design
// chosen, its window opened over the list; the form saved there becomes the
// list's.
TEST_F(DesignWindow, TheListWindowOpensItBesideItsFormAndTakesTheFormSaved) {
    // Removes what an earlier run may have stored under this key, so that the list window does not
    // start from it.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tamsel\\TamselListe");
    tamsel::ListSessionServices services;
    services.runTool = tamsel::FormFillerRunner();
    services.findProgram = [this](const std::string&) -> std::optional<std::string> { return formFiller; };
    services.openDocument = [this](const std::string& file) { opened.push_back(file); };
    const std::string form = tamsel::JoinPath(tamsel::platform::WorkingFolder(), "école.pdf");
    CListWindow list(services);
    session.tickLimit = 8000;
    // Tells the session which other window the steps should drive: one that has the page control,
    // that is, the placement window opened over the list. The steps before it opens and after it
    // closes receive the list window as `w`.
    session.drives = [](HWND w) { return GetDlgItem(w, IDC_DESIGN_PAGE) != nullptr; };
    session.Play([&list] { return list.m_hWnd; }, [&list] { return list.Run(""); },
                 {Do([&](HWND w) {
                      session.chosenFile = Widen(tamsel::JoinPath(tamsel::platform::WorkingFolder(), "dessin.png"));
                      // The click opens a window that lasts for several steps, so it is posted;
                      // sent, it would keep this step from ending.
                      PostMessageW(GetDlgItem(w, IDC_FORM_DESIGN), BM_CLICK, 0, 0);
                  }),
                  WaitForTheDesign(), Do([&](HWND w) {
                      EXPECT_EQ(Text(w), L"Tamsel — formulaire d’après « dessin.png »");
                      // The same field answers both file choices: the design first, then, from
                      // here on, the name to save under. It must be changed before the save
                      // command is handled.
                      session.chosenFile = Widen(form);
                      PostMessageW(w, WM_COMMAND, IDC_DESIGN_SAVE, 0);
                  }),
                  WaitUntil([](HWND w) { return Text(w, IDC_DESIGN_STATUS).rfind(L"Formulaire enregistré", 0) == 0; }),
                  Close(), WaitUntil([&](HWND w) { return Text(w, IDC_FORM) == Widen(form); }),
                  Do([](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); })});
    // The message is evaluated on failure alone, when there is a box, so front() is not called on
    // an empty list.
    EXPECT_TRUE(session.boxes.empty()) << Narrow(session.boxes.front());
    EXPECT_EQ(tamsel::test::ReadFile(std::filesystem::path(Widen(form))).rfind("%PDF-", 0), 0u);
}

// The items of the combo box `combo`.
std::vector<std::wstring> Items(HWND window, int combo) {
    std::vector<std::wstring> items;
    const auto count = SendDlgItemMessageW(window, combo, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        // The length leaves out the terminator, but CB_GETLBTEXT writes it as well: for « Classe »
        // the string has 6 characters and the call writes 7, the last falling on the null the
        // string keeps after its end.
        std::wstring item(static_cast<std::size_t>(SendDlgItemMessageW(window, combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendDlgItemMessageW(window, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(item);
    }
    return items;
}

// Opened from a list: a box to add is offered the list's columns, those no
// box prints yet first, and the sample is the list's first row.
TEST_F(DesignWindow, OffersTheListsColumnsAndPreviewsItsFirstRow) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tamsel\\TamselListe");
    // The name's box already covers « Nom » and « Prénom », so of these four columns « Classe »
    // and « Option » are left to offer.
    tamsel::test::WriteFile("liste.csv", "Nom;Prénom;Classe;Option\r\nDupont;Marie;3e B;latin\r\n");
    tamsel::ListSessionServices services;
    services.runTool = tamsel::FormFillerRunner();
    services.findProgram = [this](const std::string&) -> std::optional<std::string> { return formFiller; };
    services.openDocument = [this](const std::string& file) { opened.push_back(file); };
    CListWindow list(services);
    session.tickLimit = 8000;
    session.drives = [](HWND w) { return GetDlgItem(w, IDC_DESIGN_PAGE) != nullptr; };
    session.Play([&list] { return list.m_hWnd; }, [&list] { return list.Run("liste.csv"); },
                 {Do([&](HWND w) {
                      session.chosenFile = Widen(tamsel::JoinPath(tamsel::platform::WorkingFolder(), "dessin.png"));
                      PostMessageW(GetDlgItem(w, IDC_FORM_DESIGN), BM_CLICK, 0, 0);
                  }),
                  WaitForTheDesign(), Do([&](HWND w) {
                      EXPECT_EQ(Items(w, IDC_EXTRA_FIELD), (std::vector<std::wstring>{L"Classe", L"Option"}));
                      // No notification is sent here: adding a box must read the chosen column
                      // from the control itself.
                      SendDlgItemMessageW(w, IDC_EXTRA_FIELD, CB_SETCURSEL, 0, 0);
                      SendMessageW(w, WM_COMMAND, IDC_ADD_BOX, 0);
                      EXPECT_EQ(Text(w, IDC_BOX_CHOICE), L"Classe");
                      // A column that has its box goes behind those without one but remains on
                      // offer, so the order changes from Classe, Option to Option, Classe.
                      EXPECT_EQ(Items(w, IDC_EXTRA_FIELD), (std::vector<std::wstring>{L"Option", L"Classe"}));
                      EXPECT_EQ(Text(w, IDC_EXTRA_FIELD), L"");
                      SetDlgItemTextW(w, IDC_EXTRA_FIELD, L"Mention");  // typed: no column of the list
                      SendMessageW(w, WM_COMMAND, IDC_ADD_BOX, 0);
                      EXPECT_EQ(Text(w, IDC_BOX_CHOICE), L"Mention");
                      // Each box its colour: the one chosen, the others the form's own.
                      EXPECT_EQ(Text(w, IDC_BOX_COLOUR), L"Celle du formulaire");
                      // Colours « Mention », the box just added and still chosen. Items 2 and 3 of
                      // the box list are « Classe » and « Mention », so the next lines show that
                      // the colour stayed with one box and did not reach the other.
                      Choose(w, IDC_BOX_COLOUR, 3);
                      Choose(w, IDC_BOX_CHOICE, 2);
                      EXPECT_EQ(Text(w, IDC_BOX_COLOUR), L"Celle du formulaire");
                      Choose(w, IDC_BOX_CHOICE, 3);
                      EXPECT_EQ(Text(w, IDC_BOX_COLOUR), L"Bordeaux");
                      PostMessageW(w, WM_COMMAND, IDC_DESIGN_PREVIEW, 0);
                  }),
                  WaitUntil([&](HWND) { return !opened.empty(); }), Do([](HWND w) {
                      EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-columns"));
                      // The sample is named from the list's row, first name before family name:
                      // "Dupont;Marie" becomes Marie Dupont.
                      EXPECT_EQ(Text(w, IDC_DESIGN_STATUS),
                                L"Aperçu : le diplôme d’essai de la première ligne de la "
                                L"liste, Marie Dupont, ouvert dans le lecteur de PDF.");
                  }),
                  Close(), Do([](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); })});
    EXPECT_TRUE(session.boxes.empty()) << Narrow(session.boxes.front());
}

// « Signer le formulaire… » on the built-in form: the window shows the
// form's own fields where they lie, and the form saved with a signature
// keeps them byte for byte under the picture, under a new name, which the
// list takes.
TEST_F(DesignWindow, SignsTheListsFormKeepingItsFieldsUnderANewName) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tamsel\\TamselListe");
    std::filesystem::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    // Read before the window opens, to be compared at the end with both the untouched file and the
    // start of the signed one.
    const std::string form = tamsel::test::ReadFile("diplome.pdf");
    std::string rows;
    for (int y = 0; y < 10; ++y) {
        rows += '\0';
        // One opaque dark blue pixel in red, green, blue and alpha, the last being 255. A row is
        // again 1 + 30 x 4 = 121 bytes.
        for (int x = 0; x < 30; ++x) rows += std::string("\x10\x18\x40\xFF", 4);
    }
    tamsel::test::WriteFile("signature.png", tamsel::test::MakePng(30, 10, 8, 6, rows));
    tamsel::ListSessionServices services;
    services.runTool = tamsel::FormFillerRunner();
    services.findProgram = [this](const std::string&) -> std::optional<std::string> { return formFiller; };
    const std::string signedForm = tamsel::JoinPath(tamsel::platform::WorkingFolder(), "diplome signé.pdf");
    CListWindow list(services);
    session.tickLimit = 8000;
    session.drives = [](HWND w) { return GetDlgItem(w, IDC_DESIGN_PAGE) != nullptr; };
    session.Play([&list] { return list.m_hWnd; }, [&list] { return list.Run(""); },
                 {Do([](HWND w) { PostMessageW(GetDlgItem(w, IDC_FORM_SIGN), BM_CLICK, 0, 0); }), WaitForTheDesign(),
                  Do([&](HWND w) {
                      EXPECT_EQ(Text(w), L"Tamsel — formulaire d’après « diplome.pdf »");
                      EXPECT_EQ(SendDlgItemMessageW(w, IDC_BOX_CHOICE, CB_GETCOUNT, 0, 0), 5)
                          << "Nom, Date, Numéro, Code, QR";
                      // The first box lies where the form's own field does: 96 points, at 72 to
                      // the inch, are about 33.9 mm.
                      EXPECT_EQ(Text(w, IDC_BOX_X), Millimetres(96 / design::kPointsPerMillimetre));
                      EXPECT_EQ(Text(w, IDC_DESIGN_NOTES), L"");
                      session.chosenFile = L"signature.png";
                      SendMessageW(w, WM_COMMAND, IDC_ADD_PICTURE, 0);
                      EXPECT_TRUE(tamsel::test::SaveScreenshot(w, "design-window-signing"));
                      session.chosenFile = Widen(signedForm);
                      PostMessageW(w, WM_COMMAND, IDC_DESIGN_SAVE, 0);
                  }),
                  WaitUntil([](HWND w) { return Text(w, IDC_DESIGN_STATUS).rfind(L"Formulaire enregistré", 0) == 0; }),
                  Close(), WaitUntil([&](HWND w) { return Text(w, IDC_FORM) == Widen(signedForm); }),
                  Do([](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); })});
    EXPECT_TRUE(session.boxes.empty()) << Narrow(session.boxes.front());
    EXPECT_EQ(tamsel::test::ReadFile("diplome.pdf"), form) << "the form signed is left as it was";
    const std::string made = tamsel::test::ReadFile(std::filesystem::path(Widen(signedForm)));
    // The signed file must begin with every byte of the original, its additions coming after the
    // end, as in a PDF's incremental update. A form written anew would fail here even if it looked
    // the same.
    EXPECT_EQ(made.rfind(form, 0), 0u) << "its fields kept: the picture is an update after the form";
    // The search starts where the original ends, so a mask already in the form would not count.
    // /SMask is the entry by which a PDF image refers to its transparency, here the signature's
    // alpha.
    EXPECT_NE(made.find("/SMask", form.size()), std::string::npos);
}

TEST_F(DesignWindow, SaysWhyAFileIsNoDesignAndCloses) {
    tamsel::test::WriteFile("liste.png", "Nom;Prénom\r\n");
    // 40 bytes hold the 8 byte PNG signature and the 25 byte header chunk, then break off 7 bytes
    // into the next chunk. The file is therefore recognised as a PNG but has no complete picture.
    tamsel::test::WriteFile("abime.png", ScannedDiploma().substr(0, 40));
    const std::pair<const char*, const char*> cases[] = {
        {"liste.png", "Le fichier « liste.png » n’est ni un PDF, ni une image JPEG ou PNG."},
        {"abime.png", "L’image « abime.png » est abîmée ou incomplète : elle ne peut pas être lue."},
        {"absent.png", "Impossible de lire le dessin « absent.png » : le fichier n’existe pas."},
    };
    for (const auto& [file, said] : cases) {
        // A session for each case, so that its list of boxes starts empty. It is given no steps:
        // the window has to report the problem and close by itself for Play to return.
        tamsel::test::WindowSession bad;
        CDesignWindow window(file, Services());
        bad.Play([&window] { return window.m_hWnd; },
                 [&window] {
                     window.Run(nullptr);
                     return 0;
                 },
                 {});
        EXPECT_EQ(bad.boxes, std::vector<std::wstring>{Widen(said)}) << file;
    }
    // The refused designs must not have left a form behind in the working folder.
    EXPECT_FALSE(std::filesystem::exists("diplome.pdf"));
}

// What the opening cannot do -- its form filler broke, no thread to run it
// on -- is reported as its own problems are, and the window closes.
TEST_F(DesignWindow, ReportsAStepThatThrowsOrHasNoThreadAndCloses) {
    std::filesystem::copy_file(TAMSEL_TEMPLATE, "modele.pdf");
    // The return type is spelled out because the body does nothing but throw: it would otherwise
    // be deduced as void, and the lambda could not be stored as a ToolRunner.
    const tamsel::ToolRunner broken = [](const std::vector<std::string>&,
                                         const std::atomic<bool>&) -> tamsel::ToolResult {
        throw std::logic_error("the form filler broke");
    };
    struct Case {
        const char* name;
        tamsel::ToolRunner run;
        // How many threads may start: 100 leaves the first case to fail by its exception alone,
        // while 0 refuses the very first thread, before the form filler can run.
        int threadsAllowed;
        std::string said;
    };
    const Case cases[] = {
        {"a form filler that throws", broken, 100,
         "Le dessin n’a pas pu être lu : erreur interne du programme (the form filler broke)."},
        {"no thread", tamsel::FormFillerRunner(), 0,
         std::string("Le dessin n’a pas pu être lu : ") + tamsel::platform::kNoThreadLeftReason + "."},
    };
    for (const Case& c : cases) {
        DesignWindowServices services = Services();
        services.run = c.run;
        // Declared before the window, so the limit holds for the window's whole life and is lifted
        // at the end of the turn, before the next case sets its own.
        const tamsel::test::ThreadsRefused refused(c.threadsAllowed);
        tamsel::test::WindowSession bad;
        CDesignWindow window("modele.pdf", services);
        bad.Play([&window] { return window.m_hWnd; },
                 [&window] {
                     window.Run(nullptr);
                     return 0;
                 },
                 {});
        // Comparing the whole list checks the count too: one box with exactly this text, whether
        // the cause was an exception or a refused thread.
        EXPECT_EQ(bad.boxes, std::vector<std::wstring>{Widen(c.said)}) << c.name;
    }
}

}  // namespace
