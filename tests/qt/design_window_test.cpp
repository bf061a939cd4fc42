// The placement window under the offscreen platform, with the real pdftk:
// opened from the list window, the boxes dragged, nudged and typed, the
// sample certificate drawn, the form saved beside the old one and taken by
// the list window; a file that is no design said so, nothing written.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <stdexcept>

#include "design/form_template.h"
#include "design/placement_editor.h"
#include "filler/form_filler_runner.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/qt/qt_test_support.h"
#include "tests/test_support.h"
#include "ui/qt/design_window.h"
#include "ui/qt/french.h"
#include "ui/qt/list_window.h"
#include "ui/qt/page_view.h"

namespace {

namespace fs = std::filesystem;
namespace design = tamsel::design;
using tamsel::test::BoxAnswerer;
using tamsel::test::Child;
using tamsel::test::FilesIn;
using tamsel::test::ReadFile;
using tamsel::test::Type;
using tamsel::test::WriteFile;

// In milliseconds, one minute. The waits that take it poll, so a fast run ends early and only a
// stuck one uses it all.
constexpr int kPdftkWait = 60000;
// Joined by the preprocessor's literals, so the macro has to be a quoted string without a closing
// slash. The tests hand this path to the placement window and to the list window's program search
// alike.
const std::string kLauncher = TAMSEL_LAUNCHER_DIR "/pdftk.exe";

// A school's design, as make_design.py draws one: A4 landscape, two pages.
std::string MakeDesign(const std::string& name) {
    // The child starts in this process's working directory, so a relative `name` is written there,
    // and fs::absolute below resolves it against the same directory.
    QProcess maker;
    // The size is in points: 841.89 by 595.28 at 72 to the inch of 25.4 mm is 297.0001 by 210.0016
    // mm, hence the small tolerance where the page is checked.
    maker.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(TAMSEL_MAKE_DESIGN), QString::fromStdString(name), QStringLiteral("841.89"),
                 QStringLiteral("595.28"), QStringLiteral("--pages"), QStringLiteral("2")});
    // QVERIFY cannot be used here, since it returns nothing from a function that must return a
    // string. qFatal ends the whole test program instead, also when python3 could not be started.
    if (!maker.waitForFinished(30000) || maker.exitCode() != 0) qFatal("make_design.py failed");
    return fs::absolute(name).string();
}

// The centre of `box`, and a point at its right edge, in the view's pixels.
QPoint CentreOf(const PageView& view, const design::Box& box) {
    // Boxes are in millimetres from the page's top left corner, y running down. At 3 pixels to the
    // millimetre, a box at x 10 and 40 wide has its centre 30 mm in, 90 pixels right of the page's
    // left edge.
    const double scale = view.Scale().pixelsPerMillimetre;
    return (view.PageRect().topLeft() + QPointF(box.x + box.width / 2, box.y + box.height / 2) * scale).toPoint();
}
// Half way down the edge, where a press takes hold of the width; a press at the centre takes the
// whole box.
QPoint RightEdgeOf(const PageView& view, const design::Box& box) {
    const double scale = view.Scale().pixelsPerMillimetre;
    return (view.PageRect().topLeft() + QPointF(box.x + box.width, box.y + box.height / 2) * scale).toPoint();
}

// The pointer goes by way of the middle, so the view gets two moves for one drag. The box has to
// end where the pointer does: adding up both distances from the press would carry it one and a
// half times too far.
void Drag(PageView& view, QPoint from, QPoint to) {
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&view, (from + to) / 2);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

// The millimetres a drag of `pixels` moves a box by, on its grid.
double Millimetres(const PageView& view, int pixels) {
    // Rounded to a tenth as the editor's boxes are: 40 pixels at 3 pixels to the millimetre are
    // 13.33 mm, given as 13.3.
    return std::round(pixels / view.Scale().pixelsPerMillimetre * 10) / 10;
}

// The list window's placement window, when it has one open.
DesignWindow* DesignWindowOf(const QWidget& list) {
    // The search goes through all descendants, and a dynamic_cast of null is null, so this can be
    // polled both before the window opens and after it is deleted.
    return dynamic_cast<DesignWindow*>(list.findChild<QWidget*>(QStringLiteral("designWindow")));
}

// The text as the user reads it, so that comparing it with MillimetresText checks the number's
// format along with its value.
QString FieldText(const QWidget& window, const char* name) { return Child<QLineEdit>(window, name)->text(); }

}  // namespace

// Qt Test runs each private slot as a test, except initTestCase, init and cleanup, which it calls
// around them. Open is no slot, so it is not taken for a test. The tests write the same relative
// names, such as diplome.pdf and dessin.pdf, which is why each has a scratch directory of its own.
class DesignWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Once, before the first window is made; the application object already exists, made by the
    // main function at the end.
    void initTestCase() { UseFrenchForQtTexts(*qApp); }
    void init() { scratch_ = std::make_unique<tamsel::test::ScratchDirectory>(); }
    // Called after a failed test too. Left to the assignment in init, the next directory would be
    // made before the old one was destroyed.
    void cleanup() { scratch_.reset(); }

    // One window goes through all the steps, and each builds on the one before: the box selected
    // last is the one that the keys and the number fields change. The results are read back from
    // the editor, which the view and the fields both work on.
    void placesTheBoxesWithTheMouseTheKeysAndTheNumbers() {
        auto window = Open(MakeDesign("école.pdf"));
        const design::PlacementEditor& editor = window->editor();
        QVERIFY(std::abs(editor.page().width - 297) < 0.1 && std::abs(editor.page().height - 210) < 0.1);
        QVERIFY(Child<QLabel>(*window, "notes")->text().contains(QStringLiteral("2 pages")));
        auto* view = Child<PageView>(*window, "page");
        // Over 300 pixels for 297 mm means more than one pixel to the millimetre, so the drags
        // below move the boxes by amounts that can be told from rounding.
        QVERIFY(view->PageRect().width() > 300);

        // The name dragged by its middle, then widened by its right edge.
        const design::Box name = editor.placement().name.box;
        // `name` is a copy, so it still holds the place before the drag. Moving up by 30 pixels
        // makes y smaller.
        Drag(*view, CentreOf(*view, name), CentreOf(*view, name) + QPoint(40, -30));
        // Two roundings may differ here: the editor rounds the place it arrives at, by up to 0.05,
        // and Millimetres rounds the distance, by up to 0.05 again. Together they stay within 0.1.
        QVERIFY(std::abs(editor.placement().name.box.x - (name.x + Millimetres(*view, 40))) < 0.11);
        QVERIFY(std::abs(editor.placement().name.box.y - (name.y - Millimetres(*view, 30))) < 0.11);
        QVERIFY(std::abs(editor.placement().name.box.width - name.width) < 0.06);  // on the grid
        const design::Box moved = editor.placement().name.box;
        // The 25 pixels downwards must have no effect: a drag of the right edge changes the width
        // alone. x and y can be compared without a tolerance because the move before has already
        // put them on the grid.
        Drag(*view, RightEdgeOf(*view, moved), RightEdgeOf(*view, moved) + QPoint(-50, 25));
        QCOMPARE(editor.placement().name.box.x, moved.x);
        QCOMPARE(editor.placement().name.box.y, moved.y);
        QVERIFY(std::abs(editor.placement().name.box.width - (moved.width - Millimetres(*view, 50))) < 0.11);
        QCOMPARE(FieldText(*window, "width"),
                 QString::fromStdString(design::MillimetresText(editor.placement().name.box.width)));

        // The date taken by a click, then moved by the keys.
        const design::Box date = editor.placement().date.box;
        // Aimed at the date's own centre, so the selection must pass from the name to the date by
        // where the pointer is.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, CentreOf(*view, date));
        // Boxes are numbered as the combo box lists them: the name 0, the date 1, then the added
        // boxes, then the pictures.
        QCOMPARE(editor.selected(), 1u);
        QCOMPARE(Child<QComboBox>(*window, "box")->currentText(), QString("Date"));
        // The arrows alone move by the small step, with Shift by the large one, and with Ctrl they
        // change the width. The three keys touch x, y and width in turn, so each can be checked
        // apart from the others.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        const design::Box nudged = editor.placement().date.box;
        // The default boxes are not on the tenth of a millimetre that moves take them to.
        QVERIFY(std::abs(nudged.x - (date.x + design::kSmallStep)) < 0.06);
        QVERIFY(std::abs(nudged.y - (date.y - design::kLargeStep)) < 0.06);
        QVERIFY(std::abs(nudged.width - (date.width + design::kSmallStep)) < 0.06);
        QCOMPARE(FieldText(*window, "y"), QString::fromStdString(design::MillimetresText(nudged.y)));

        // A number typed: a box off the page is said so and nothing can be made of it.
        auto* x = Child<QLineEdit>(*window, "x");
        // Selected first so that the typing replaces the old number instead of adding to it;
        // Return then hands the text to the editor.
        x->selectAll();
        Type(x, QStringLiteral("250"));
        QTest::keyClick(x, Qt::Key_Return);
        // The number is kept although the box now passes the page's right edge at 297 mm. The
        // editor holds the bad placement, and the window bars the preview and the save until it is
        // mended.
        QCOMPARE(editor.placement().date.box.x, 250.0);
        auto* problem = Child<QLabel>(*window, "problem");
        QVERIFY2(problem->text().startsWith(QStringLiteral("La case de la date")), qPrintable(problem->text()));
        QVERIFY(problem->text().contains(QStringLiteral("sort de la page")));
        QVERIFY(!Child<QPushButton>(*window, "preview")->isEnabled());
        QVERIFY(!Child<QPushButton>(*window, "save")->isEnabled());
        x->selectAll();
        // A decimal comma, as French writes it, is read as 12.5; the problem's text goes and the
        // buttons come back.
        Type(x, QStringLiteral("12,5"));
        QTest::keyClick(x, Qt::Key_Return);
        QCOMPARE(editor.placement().date.box.x, 12.5);
        QVERIFY(problem->text().isEmpty());
        QVERIFY(Child<QPushButton>(*window, "save")->isEnabled());
        x->selectAll();
        Type(x, QStringLiteral("douze"));
        QTest::keyClick(x, Qt::Key_Return);
        // Text that is no number is quoted in the problem and never reaches the placement, which
        // keeps the 12.5 typed before.
        QCOMPARE(problem->text(), QStringLiteral("« douze » n’est pas un nombre de millimètres."));
        QCOMPARE(editor.placement().date.box.x, 12.5);
        // An automatic size with a largest one, written back as typed.
        auto* size = Child<QLineEdit>(*window, "fontSize");
        size->selectAll();
        Type(size, QStringLiteral("au plus 14"));
        QTest::keyClick(size, Qt::Key_Return);
        // The size stays automatic and only its upper limit is set: fontSize holds kAutomaticSize
        // while largestSize holds 14. Typing "auto" below puts largestSize back to kAutomaticSize
        // too, which stands for no limit.
        QCOMPARE(editor.placement().date.fontSize, design::kAutomaticSize);
        QCOMPARE(editor.placement().date.largestSize, 14.0);
        QCOMPARE(size->text(), QStringLiteral("au plus 14"));
        size->selectAll();
        Type(size, QStringLiteral("auto"));
        QTest::keyClick(size, Qt::Key_Return);
        QCOMPARE(editor.placement().date.largestSize, design::kAutomaticSize);

        // A box of the school's own, named after a list's column, then one no field can be named so.
        BoxAnswerer answerer;
        // Answers are set before the click, since the dialog opens and is answered while click()
        // runs; the count is read straight after, with no wait.
        answerer.text = QStringLiteral("Classe");
        Child<QPushButton>(*window, "addBox")->click();
        QCOMPARE(Child<QComboBox>(*window, "box")->count(), 3);
        QCOMPARE(Child<QComboBox>(*window, "box")->currentText(), QStringLiteral("Classe"));
        QVERIFY(Child<QPushButton>(*window, "removeBox")->isEnabled());
        answerer.text = QStringLiteral("TextBox");
        Child<QPushButton>(*window, "addBox")->click();
        // The refused name gives one report and no second box.
        QCOMPARE(answerer.reports.size(), 1);
        QCOMPARE(editor.placement().extras.size(), std::size_t{1});
        // Classe is still the selected box after the refusal, so the key moves it down from the
        // default place of the first added box.
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(editor.placement().extras[0].placement.box.y > design::DefaultExtraPlacement(editor.page(), 0).box.y);

        // A signature, in a box of its proportions, then a file that is no picture, refused with its reason.
        QImage signature(300, 100, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be filled before it is saved.
        signature.fill(Qt::transparent);
        QVERIFY(signature.save(QStringLiteral("signature.png")));
        answerer.file = fs::absolute("signature.png").string().c_str();
        Child<QPushButton>(*window, "addPicture")->click();
        QCOMPARE(Child<QComboBox>(*window, "box")->count(), 4);
        QCOMPARE(Child<QComboBox>(*window, "box")->currentText(), QStringLiteral("Image signature.png"));
        const design::Box picture = editor.placement().pictures.at(0).placement.box;
        // Three to one, like the 300 by 100 picture. The ratio is rounded because the box's sides
        // need not divide exactly.
        QCOMPARE(std::round(picture.width / picture.height), 3.0);
        // The name ends in .png but the bytes are SVG: the content decides, not the extension.
        WriteFile("faux.png", "<svg/>");
        answerer.file = fs::absolute("faux.png").string().c_str();
        Child<QPushButton>(*window, "addPicture")->click();
        // The answerer is the same since the boxes were added, so this second report comes after
        // the one on the refused name.
        QCOMPARE(answerer.reports.size(), 2);
        QVERIFY2(answerer.reports[1].contains(QStringLiteral("n’est pas une image JPEG ou PNG")),
                 qPrintable(answerer.reports[1]));
        QCOMPARE(editor.placement().pictures.size(), std::size_t{1});
        // Selects Classe, so that the preset below has to reach the date while another box is the
        // selected one.
        Child<QComboBox>(*window, "box")->setCurrentIndex(2);

        // A preset, and the alignment chosen.
        Child<QPushButton>(*window, "preset5")->click();  // Date en bas à droite
        QCOMPARE(editor.placement().date.alignment, design::Alignment::Right);
        QCOMPARE(Child<QComboBox>(*window, "alignment")->currentIndex(), 2);
        // save() returns false when the file cannot be written, so the screenshot directory has to
        // exist or the test fails here.
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/design-window.png"));
    }

    // From the list window: the design chosen, the sample drawn in the
    // window, the form saved over diplome.pdf, whose old one is kept, and
    // the list window's form is the new one.
    void previewsAndSavesTheFormTheListWindowThenUses() {
        // The space, the accent and the apostrophe are part of the test: this path has to come
        // through to the form filler unharmed.
        const std::string designFile = MakeDesign("dessin de l’école.pdf");
        WriteFile("diplome.pdf", "the school's form of 2024");
        // The first name for a kept form is already taken, so the save below must pick "diplome
        // (ancien 2).pdf" and leave this file as it is.
        WriteFile("diplome (ancien).pdf", "the school's form of 2023");
        tamsel::ListSessionServices services;
        services.runTool = tamsel::FormFillerRunner();
        // Whatever program is asked for, the launcher is the answer, so the test does not depend
        // on PATH. Opening a document does nothing, which keeps viewers from starting.
        services.findProgram = [](const std::string&) { return kLauncher; };
        services.openDocument = [](const std::string&) {};
        ListWindow list(services);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        BoxAnswerer answerer(QMessageBox::Yes);
        answerer.file = QString::fromStdString(designFile);
        Child<QPushButton>(list, "fromDesign")->click();
        QTRY_VERIFY(DesignWindowOf(list) != nullptr);
        // The window can close and delete itself when the design cannot be read. The QPointer then
        // turns null, where a plain pointer would dangle.
        QPointer<DesignWindow> opened = DesignWindowOf(list);
        // The null case ends the wait at once, and the next line then fails with the reports as
        // its message instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(opened == nullptr || !opened->busy(), kPdftkWait);
        QVERIFY2(opened != nullptr && answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        DesignWindow& window = *opened;

        Child<QPushButton>(window, "preview")->click();
        // Busy has to hold as soon as click() returns; otherwise the wait below would end before
        // the work had begun.
        QVERIFY(window.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        QCOMPARE(Child<QTabWidget>(window, "tabs")->currentIndex(), 1);
        const QImage certificate = Child<QLabel>(window, "certificate")->pixmap().toImage();
        QVERIFY(certificate.width() > 300);
        QVERIFY(window.grab().save(TAMSEL_SCREENSHOT_DIR "/design-window-apercu.png"));

        const std::string form = fs::absolute("diplome.pdf").string();
        answerer.file = QString::fromStdString(form);
        Child<QPushButton>(window, "save")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        // One question only, on replacing diplome.pdf, answered Yes by the answerer; it names the
        // file the old form goes to.
        QCOMPARE(answerer.questions.size(), 1);
        QVERIFY2(answerer.questions[0].contains(QStringLiteral("« diplome (ancien 2).pdf »")),
                 qPrintable(answerer.questions[0]));
        QCOMPARE(ReadFile("diplome (ancien).pdf"), std::string("the school's form of 2023"));
        QCOMPARE(ReadFile("diplome (ancien 2).pdf"), std::string("the school's form of 2024"));
        QProcess pdftk;
        // The form is read by pdftk itself, apart from the window's code, to show that the saved
        // file is a PDF with the expected field.
        pdftk.start(QString::fromStdString(kLauncher),
                    {QStringLiteral("diplome.pdf"), QStringLiteral("dump_data_fields_utf8")});
        QVERIFY(pdftk.waitForFinished(kPdftkWait));
        QVERIFY(pdftk.readAllStandardOutput().contains("FieldName: TextBox1"));
        QCOMPARE(Child<QLineEdit>(list, "form")->text(), QString::fromStdString(form));
        QVERIFY(Child<QLabel>(window, "status")->text().contains(QStringLiteral("« diplome (ancien 2).pdf »")));
        window.close();
        // The window is deleted by the event loop after close(), hence the wait. `window` must not
        // be used from here on.
        QTRY_VERIFY(DesignWindowOf(list) == nullptr);
    }

    // Opened from a list: a box to add is offered the list's columns, those
    // no box prints yet first, and the sample is the list's first row.
    void offersTheListsColumnsAndPreviewsItsFirstRow() {
        const std::string designFile = MakeDesign("dessin.pdf");
        // Nom and Prénom make the name that is already printed, which leaves Classe and Option as
        // the columns to offer.
        WriteFile("liste.csv", "Nom;Prénom;Classe;Option\r\nDupont;Marie;3e B;latin\r\n");
        tamsel::ListSessionServices services;
        services.runTool = tamsel::FormFillerRunner();
        services.findProgram = [](const std::string&) { return kLauncher; };
        services.openDocument = [](const std::string&) {};
        ListWindow list(services);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QVERIFY(list.OpenList(QStringLiteral("liste.csv")));
        BoxAnswerer answerer(QMessageBox::Yes);
        answerer.file = QString::fromStdString(designFile);
        Child<QPushButton>(list, "fromDesign")->click();
        QTRY_VERIFY(DesignWindowOf(list) != nullptr);
        QPointer<DesignWindow> opened = DesignWindowOf(list);
        QTRY_VERIFY_WITH_TIMEOUT(opened == nullptr || !opened->busy(), kPdftkWait);
        QVERIFY2(opened != nullptr && answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        DesignWindow& window = *opened;

        answerer.text = QStringLiteral("Classe");
        Child<QPushButton>(window, "addBox")->click();
        answerer.text = QStringLiteral("Mention");  // typed: the list has no such column yet
        Child<QPushButton>(window, "addBox")->click();
        // The first offer has both columns in the list's order. Once Classe has its box it goes
        // behind Option, but it can still be chosen. The name's two columns appear in neither
        // offer.
        QCOMPARE(answerer.choices, (QList<QStringList>{{QStringLiteral("Classe"), QStringLiteral("Option")},
                                                       {QStringLiteral("Option"), QStringLiteral("Classe")}}));
        QCOMPARE(window.editor().placement().extras.size(), std::size_t{2});
        QCOMPARE(window.editor().placement().extras[1].field, std::string("Mention"));
        // Each box its colour: the one chosen, the others the form's own.
        auto* colour = Child<QComboBox>(window, "colour");
        QCOMPARE(colour->currentText(), QStringLiteral("Celle du formulaire"));
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is emitted by hand. That does not change the combo box itself: the text checked
        // below shows that the window has updated it from the placement.
        emit colour->activated(3);
        // The box added last is the selected one, so the colour goes to Mention and leaves Classe
        // as it was.
        QCOMPARE(window.editor().placement().extras[1].placement.colour, design::InkColour::Burgundy);
        QCOMPARE(window.editor().placement().extras[0].placement.colour, design::InkColour::AsForm);
        QCOMPARE(colour->currentText(), QStringLiteral("Bordeaux"));

        Child<QPushButton>(window, "preview")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        QCOMPARE(Child<QLabel>(window, "status")->text(),
                 QStringLiteral("Aperçu : le diplôme d’essai de la première ligne de la liste, Marie Dupont."));
        QVERIFY(window.grab().save(TAMSEL_SCREENSHOT_DIR "/design-window-list-sample.png"));
        // At its smallest the window is only drawn and saved, for a person to look at; nothing in
        // the picture is checked.
        window.resize(window.minimumSizeHint());
        QVERIFY(window.grab().save(TAMSEL_SCREENSHOT_DIR "/design-window-smallest.png"));
        window.close();
    }

    // « Signer le formulaire… » on the built-in form: the window shows the
    // form's own fields where they lie; the form saved with a signature,
    // offered under a new name, keeps them byte for byte under the
    // picture, and the list window takes it.
    void signsTheListsFormKeepingItsFields() {
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
        // The bytes before signing, compared below with both the original file and the start of
        // the signed one.
        const std::string form = ReadFile("diplome.pdf");
        QImage signature(300, 100, QImage::Format_ARGB32);
        signature.fill(Qt::transparent);
        // A dark bar of 260 by 10 pixels on a transparent ground: the transparency is what the
        // soft mask looked for at the end comes from.
        for (int x = 20; x < 280; ++x) {
            for (int y = 45; y < 55; ++y) signature.setPixelColor(x, y, QColor(16, 24, 64));
        }
        QVERIFY(signature.save(QStringLiteral("signature.png")));
        tamsel::ListSessionServices services;
        services.runTool = tamsel::FormFillerRunner();
        services.findProgram = [](const std::string&) { return kLauncher; };
        services.openDocument = [](const std::string&) {};
        ListWindow list(services);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QVERIFY(list.grab().save(TAMSEL_SCREENSHOT_DIR "/list-window-sign-button.png"));
        BoxAnswerer answerer(QMessageBox::Yes);
        Child<QPushButton>(list, "signForm")->click();
        QTRY_VERIFY(DesignWindowOf(list) != nullptr);
        QPointer<DesignWindow> opened = DesignWindowOf(list);
        QTRY_VERIFY_WITH_TIMEOUT(opened == nullptr || !opened->busy(), kPdftkWait);
        QVERIFY2(opened != nullptr && answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        DesignWindow& window = *opened;
        // A reference to the editor's live placement, not a copy: the picture added further down
        // is seen through it.
        const design::Placement& shown = window.editor().placement();
        // The field's place in points, turned into millimetres and not rounded to the grid, so a
        // form that is only opened keeps its exact places.
        QCOMPARE(shown.name.box.x, 96 / design::kPointsPerMillimetre);
        QCOMPARE(shown.extras.size(), std::size_t{3});  // the number, the code, the QR code
        // The name, the date and the three extras.
        QCOMPARE(Child<QComboBox>(window, "box")->count(), 5);
        QCOMPARE(Child<QLabel>(window, "notes")->text(), QString());

        answerer.file = QString::fromStdString(fs::absolute("signature.png").string());
        Child<QPushButton>(window, "addPicture")->click();
        QCOMPARE(shown.pictures.size(), std::size_t{1});
        Child<QPushButton>(window, "preview")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        QVERIFY(window.grab().save(TAMSEL_SCREENSHOT_DIR "/design-window-signing.png"));

        const std::string signedForm = fs::absolute("diplome signé.pdf").string();
        answerer.file = QString::fromStdString(signedForm);
        Child<QPushButton>(window, "save")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        // The answerer also records the name the dialog proposed: the form's own with "signé"
        // added, so that accepting it does not replace diplome.pdf.
        QCOMPARE(answerer.offered.last(), QString::fromStdString(signedForm));
        QCOMPARE(Child<QLineEdit>(list, "form")->text(), QString::fromStdString(signedForm));
        QCOMPARE(ReadFile("diplome.pdf"), form);
        const std::string made = ReadFile(fs::path(signedForm));
        // rfind with position 0 tries only the start of the text, so this asks whether the signed
        // file begins with all the bytes of the old form.
        QVERIFY2(made.rfind(form, 0) == 0, "its fields kept: the picture is an update after the form");
        // The search begins after the old form's bytes, so a mask that the form already had would
        // not count.
        QVERIFY(made.find("/SMask", form.size()) != std::string::npos);
        window.close();
    }

    // « Papier pré-imprimé »: the preview still shows the names over the
    // design, where they fall on the paper; the form saved has only the
    // fields.
    void savesAFormWithoutTheDesignForPrintedPaper() {
        const auto window = Open(MakeDesign("dessin.pdf"));
        BoxAnswerer answerer(QMessageBox::Yes);
        auto* printedPaper = Child<QCheckBox>(*window, "printedPaper");
        QCOMPARE(printedPaper->text(), QStringLiteral("Papier pré-imprimé : ne pas imprimer le dessin"));
        QVERIFY(!printedPaper->isChecked());
        // click() ticks the box as a user would, with its signals, where the check before has
        // shown it starts unticked.
        printedPaper->click();

        Child<QPushButton>(*window, "preview")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        const QImage certificate = Child<QLabel>(*window, "certificate")->pixmap().toImage();
        // The design's navy band across the top, 18 to 70 points down a page of 595.
        QVERIFY(qGray(certificate.pixel(certificate.width() / 2, certificate.height() * 44 / 595)) < 100);

        answerer.file = QString::fromStdString(fs::absolute("papier.pdf").string());
        Child<QPushButton>(*window, "save")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->busy(), kPdftkWait);
        QVERIFY2(answerer.reports.isEmpty(), qPrintable(answerer.reports.join(u'\n')));
        // The expected file is built from the embedded template and the window's page and
        // placement alone. The design is no part of these calls, so equal bytes show that none of
        // it went into the saved form.
        const std::string filled = design::FillFormTemplate(design::EmbeddedFormTemplate(), window->editor().page(),
                                                            window->editor().placement());
        QVERIFY(ReadFile("papier.pdf") == design::PrintedAtTrueSize(filled));
    }

    // The window reads the design after it is shown, reports what is wrong and closes by itself.
    // The listing taken beforehand already has the bad file in it, so any difference would come
    // from the window.
    void saysWhyAFileIsNoDesignAndWritesNothing() {
        WriteFile("pas un dessin.pdf", "Bonjour,\nvoici le diplôme.\n");
        const auto before = FilesIn(".");
        BoxAnswerer answerer;
        // On the heap and not owned here, because WA_DeleteOnClose makes the window delete itself;
        // a smart pointer would delete it a second time. `watched` turns null when that happens,
        // which is what the wait looks for.
        DesignWindow* window =
            new DesignWindow(nullptr, "pas un dessin.pdf", kLauncher, tamsel::FormFillerRunner(), nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<DesignWindow> watched = window;
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(watched == nullptr, kPdftkWait);
        QCOMPARE(
            answerer.reports,
            QStringList{QStringLiteral("Le fichier « pas un dessin.pdf » n’est ni un PDF, ni une image JPEG ou PNG.")});
        QCOMPARE(FilesIn("."), before);
    }

    // What a step cannot do -- its form filler broke, no thread to run it
    // on -- is reported as its own problems are, and the window closes.
    void reportsAStepThatThrowsOrHasNoThreadInsteadOfEnding() {
        const std::string designFile = MakeDesign("école.pdf");
        // The return type is written out because the body only throws: the lambda would otherwise
        // return void and would not convert to a ToolRunner.
        const tamsel::ToolRunner broken = [](const std::vector<std::string>&,
                                             const std::atomic<bool>&) -> tamsel::ToolResult {
            throw std::logic_error("the form filler broke");
        };
        // `threadsAllowed` lets each case fail for one reason: 100 leaves the throwing runner its
        // thread, while 0 stops the real runner before it can start.
        struct Case {
            const char* name;
            tamsel::ToolRunner run;
            int threadsAllowed;
            QString said;
        };
        const Case cases[] = {
            {"a form filler that throws", broken, 100,
             QStringLiteral("Le dessin n’a pas pu être lu : erreur interne du programme (the form filler broke).")},
            {"no thread", tamsel::FormFillerRunner(), 0,
             QStringLiteral("Le dessin n’a pas pu être lu : ") + tamsel::platform::kNoThreadLeftReason + u'.'},
        };
        for (const Case& c : cases) {
            // A new answerer for each case, so its reports hold that case's message alone. The
            // thread limit also ends with the loop's body and does not reach the next case.
            BoxAnswerer answerer;
            const tamsel::test::ThreadsRefused refused(c.threadsAllowed);
            auto* window = new DesignWindow(nullptr, designFile, kLauncher, c.run, nullptr);
            window->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<DesignWindow> watched = window;
            window->show();
            QTRY_VERIFY2_WITH_TIMEOUT(watched == nullptr, c.name, kPdftkWait);
            QCOMPARE(answerer.reports, QStringList{c.said});
        }
    }

    // The list window opens no placement window without its work folder,
    // and says why.
    void theListWindowSaysWhyThePlacementWindowCannotOpen() {
        // Read before it is changed; qgetenv gives a null array when the variable is not set.
        const QByteArray temporary = qgetenv("TMPDIR");
        // A guard, not an owner: its deleter frees nothing and puts TMPDIR back when the test
        // ends, also when a failed check returns early. `temporary` is declared first and so
        // outlives it.
        const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> restore(&temporary,
                                                                                     [](const QByteArray* kept) {
                                                                                         // Null means the variable was not set, which differs
                                                                                         // from set but empty; each is restored as it was.
                                                                                         if (kept->isNull()) {
                                                                                             qunsetenv("TMPDIR");
                                                                                         } else {
                                                                                             qputenv("TMPDIR", *kept);
                                                                                         }
                                                                                     });
        // Nothing creates this folder, so making a temporary one inside it must fail. The test's
        // own scratch directory was made earlier, in init, and is not affected.
        qputenv("TMPDIR", fs::absolute("absent").string().c_str());
        tamsel::ListSessionServices services;
        services.runTool = tamsel::FormFillerRunner();
        services.findProgram = [](const std::string&) { return kLauncher; };
        services.openDocument = [](const std::string&) {};
        ListWindow list(services);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        BoxAnswerer answerer;
        answerer.file = QString::fromStdString(MakeDesign("dessin.pdf"));
        Child<QPushButton>(list, "fromDesign")->click();
        // Waits for the report, then compares its text; only after that does the absence of a
        // placement window prove anything.
        QTRY_COMPARE(answerer.reports.size(), 1);
        QCOMPARE(answerer.reports,
                 QStringList{QStringLiteral(
                     "Impossible de créer un dossier temporaire pour le dessin : le dossier n’existe pas.")});
        QVERIFY(DesignWindowOf(list) == nullptr);
    }

private:
    // Returns a shown window that has finished reading its design. The caller owns it, so
    // WA_DeleteOnClose is left unset here. The function returns a value, so failed waits are
    // warnings and the caller's own checks decide the test.
    std::unique_ptr<DesignWindow> Open(const std::string& designFile) {
        auto window =
            std::make_unique<DesignWindow>(nullptr, designFile, kLauncher, tamsel::FormFillerRunner(), nullptr);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("the design window was not shown");
        // qWaitFor runs the event loop while it waits, so the window can take in the result of its
        // background work.
        if (!QTest::qWaitFor([&] { return !window->busy(); }, kPdftkWait)) qWarning("the design was never read");
        return window;
    }

    // Null between tests; set by init and emptied by cleanup.
    std::unique_ptr<tamsel::test::ScratchDirectory> scratch_;
};

// Supplies main and the application object. The .moc file is included after the class because
// Q_OBJECT is used in a .cpp file, whose generated code needs the class's full definition.
QTEST_MAIN(DesignWindowTest)
#include "design_window_test.moc"
