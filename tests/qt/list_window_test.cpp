// The Linux list window under the offscreen platform: the rows it reads,
// pasted, opened and typed; the run with a stand-in form filler, its
// progress, its cancelling and the window's answers meanwhile; the choices
// it keeps; the preview with the real pdftk.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "filler/form_filler_runner.h"
#include "tests/filler/fake_form_filler.h"
#include "list/certificate_register.h"
#include "list/sha256.h"
#include "tests/qt/qt_test_support.h"
#include "tests/test_support.h"
#include "ui/qt/few_lines_text.h"
#include "ui/qt/french.h"
#include "ui/qt/list_table_model.h"
#include "ui/qt/list_window.h"
#include "ui/qt/report_box.h"

namespace {

namespace fs = std::filesystem;
using tamsel::TableRow;
using tamsel::test::BoxAnswerer;
using tamsel::test::Child;
using tamsel::test::FakeFormFiller;
using tamsel::test::FilesIn;
using tamsel::test::PressKey;
using tamsel::test::ReadFile;
using tamsel::test::Type;
using tamsel::test::WriteFile;

// The columns of rows that bring none of their own.
enum : int { kLine, kFamilyName, kFirstName, kFileName, kStatus };

// Reads through the table's model, in the role the table displays, so the cases compare what a
// reader of the window sees and not the session's own data. Columns after the first name move when
// a list brings its own, hence the `kFileName + 1` of some cases.
QString Cell(const ListWindow& window, int row, int column) {
    const auto* table = window.findChild<QTableView*>(QStringLiteral("rows"));
    return table->model()->index(row, column).data().toString();
}

// Taken from the session, not from the table, and with unticked rows included. Each row gives its
// family name, a bar and its first name: "Dupont|Marie", or "Dupont|" when there is no first name.
QStringList Names(const ListWindow& window) {
    QStringList names;
    for (const TableRow& row : window.session().rows()) {
        names << QString::fromStdString(tamsel::CellIn(row.cells, tamsel::kFamilyColumn) + "|" +
                                        tamsel::CellIn(row.cells, tamsel::kFirstColumn));
    }
    return names;
}

// Rows pasted as a spreadsheet copies them.
void Paste(ListWindow& window, const QString& cells) {
    // The text goes through the application's clipboard and the real key, so that the window's own
    // handling of Ctrl+V is what the cases run.
    QGuiApplication::clipboard()->setText(cells);
    auto* table = Child<QTableView>(window, "rows");
    // The focus decides what Ctrl+V does: on the table it adds rows, in a field it pastes into the
    // field.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    // The application takes the last key event's modifiers as held: Ctrl would
    // make the next selection a toggle.
    QTest::keyRelease(table, Qt::Key_Control);
}

// Goes by way of UTF-16, so that an accented name such as "Diplômes" does not depend on the
// encoding narrow strings have at run time.
QString Utf8(const fs::path& path) { return QString::fromStdU16String(path.u16string()); }

// Some of `widget` is not its background.
bool DrawsText(QWidget& widget) {
    // The top left pixel stands for the background, so a picture of one single colour gives false.
    // It tells that something was painted, not that it is the right text: the cases compare the
    // text apart.
    const QImage picture = widget.grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) return true;
        }
    }
    return false;
}

// The first control of `window` that is cut, overlaps another or lies
// outside; none when all are whole and apart.
QString MisplacedControl(const QWidget& window) {
    // Direct children only: their geometry is in the window's own coordinates, so it can be set
    // against `window.rect()` and against one another. A control nested deeper would be measured
    // from its own parent.
    QList<const QWidget*> controls;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) controls << control;
    }
    for (const QWidget* control : controls) {
        const QRect place = control->geometry();
        if (!window.rect().contains(place)) return control->objectName() + " outside";
        // Buttons, check boxes among them, and labels lose part of their text when narrower than
        // their minimum hint. A field scrolls its text, so its width is not held against it.
        const bool hasText =
            qobject_cast<const QAbstractButton*>(control) != nullptr || qobject_cast<const QLabel*>(control) != nullptr;
        if (hasText && place.width() < control->minimumSizeHint().width()) return control->objectName() + " cut";
        for (const QWidget* other : controls) {
            // Neighbours that only touch are apart: a control 10 pixels wide at 0 covers 0 to 9,
            // and one starting at 10 does not intersect it. Hidden controls were left out above,
            // since their stale places would count as overlaps.
            if (other != control && place.intersects(other->geometry())) {
                return control->objectName() + " over " + other->objectName();
            }
        }
    }
    // Empty means well placed, so a case can wait for `QString()` and a failure prints the name of
    // the control at fault.
    return {};
}

// The label that leads to `buddy`.
const QLabel* LabelOf(const QWidget& window, const QWidget* buddy) {
    // Looks at labels of any depth. A buddy is what a label's mnemonic gives the focus to; nullptr
    // comes back when no label leads to the widget, so the caller checks before using it.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == buddy) return label;
    }
    return nullptr;
}

QString Shown(const ListWindow& window, const char* text) { return Child<FewLinesText>(window, text)->text(); }

// Where `widget` lies in `window`.
QRect Place(const QWidget& window, const QWidget& widget) {
    // Mapped to the window and not read from `geometry()`, which counts from the parent: widgets
    // with different parents can then be compared.
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// A form filler held back until the window's own timer has ticked twenty
// times once started: a window that waited for the tool on its own thread
// would never get there.
class HeldTool {
public:
    // The timer is a member, so it stops with the object and the lambda's `this` is not used after
    // it. The ticks come from the event loop of the thread that made the object, here the
    // window's.
    explicit HeldTool(tamsel::ToolRunner tool) : tool_(std::move(tool)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Equality lets the tool go once, at the twentieth tick; the count goes on after that,
            // which is why the cases ask for at least 20.
            if (++ticks == 20) released_.store(true);
        });
    }
    tamsel::ToolRunner Runner() {
        // The function returned keeps `this`, so the object must outlive every run that uses it.
        // The cases declare it before the window, which is therefore destroyed first.
        return [this](const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
            while (!released_.load() && !cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Reached on release or on cancelling alike: the tool behind gets the same cancel flag
            // and answers the cancelling itself.
            return tool_(words, cancel);
        };
    }
    // One tick every 5 ms, so the tool is held for about 100 ms at least. Started just before the
    // work to be watched: ticks gone by earlier would release the tool before it was ever held.
    void StartTicking() { timer_.start(5); }
    // A plain int is enough, as the timer's thread alone changes it and the cases read it on that
    // same thread.
    int ticks = 0;

private:
    tamsel::ToolRunner tool_;
    // Atomic because the window's thread sets it while the threads that run the tool poll it.
    std::atomic<bool> released_{false};
    QTimer timer_;
};

}  // namespace

// Qt Test runs each private slot as a case, with `init()` and `cleanup()` around it and around
// each row of its `_data` table. `initTestCase()` comes once before them. `Window()` and the
// fields at the end are not slots, so they are not run as cases.
class ListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UseFrenchForQtTexts(*qApp);
        QVERIFY(settingsFolder_.isValid());
        // Must come before the first QSettings is made. The choices then live in a temporary
        // folder, and the clearing in `init()` does not touch those of the person running the
        // tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    }

    // Each case in a scratch working folder with the form in it, and no choices kept.
    void init() {
        // First of all the steps, since the form is then written under a relative name and has to
        // land in the scratch folder.
        scratch_ = std::make_unique<tamsel::test::ScratchDirectory>();
        WriteFile("diplome.pdf", "%PDF-1.4\n");
        // Without this a case would start with the fields, the boxes and the recent lists that an
        // earlier one left behind.
        QSettings(QStringLiteral("Tamsel"), QStringLiteral("TamselListe")).clear();
        fake_ = std::make_unique<FakeFormFiller>();
        opened_.clear();
    }
    void cleanup() {
        // The windows are locals of the cases, so they are gone by now, even after a failed check,
        // and no longer use the filler's runner.
        fake_.reset();
        scratch_.reset();
    }

    void showsItsTitleMnemonicsAndTheTableFocused() {
        auto window = Window();
        QCOMPARE(window->windowTitle(), QString("Tamsel — liste"));
        QVERIFY(!window->windowIcon().isNull());
        // Holds only in an active window, which is why `Window()` waits for the activation before
        // it hands the window over.
        QCOMPARE(QApplication::focusWidget(), Child<QTableView>(*window, "rows"));
        QStringList headers;
        const auto* table = Child<QTableView>(*window, "rows");
        for (int i = 0; i < table->model()->columnCount(); ++i)
            headers << table->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Ligne", "Nom", "Prénom", "Fichier", "État"}));
        // Every button, box and label has a key of its own: a letter, or
        // the key every program gives it (Ctrl+P, F1).
        std::set<QChar> keys;
        QStringList texts;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // A button without a mnemonic but with a shortcut is left out here and its key checked
            // below. One with neither stays in the list and fails the search for "&".
            if (!button->text().contains(u'&') && !button->shortcut().isEmpty()) continue;
            texts << button->text();
        }
        QCOMPARE(Child<QPushButton>(*window, "print")->shortcut(), QKeySequence(QKeySequence::Print));
        QCOMPARE(Child<QPushButton>(*window, "guide")->shortcut(), QKeySequence(QKeySequence::HelpContents));
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // The summary reports on a run and leads to no field, so it needs no letter.
            if (label->objectName() != "summary") texts << label->text();
        }
        texts.removeAll(QString());  // the fields' clear buttons, the check boxes' empty label
        for (const QString& text : texts) {
            // The letter is the one after the first "&": in "&Nom" it stands at 1 and gives "n".
            // No "&" at all gives -1, and one at the very end has no letter; both fail.
            const qsizetype mnemonic = text.indexOf(u'&');
            QVERIFY2(mnemonic >= 0 && mnemonic + 1 < text.size(), qPrintable(text));
            // `second` is false when the set already holds the letter, so a key given twice fails
            // with the text of the second control. Lower case, because Alt takes "N" and "n" as
            // the same key.
            QVERIFY2(keys.insert(text[mnemonic + 1].toLower()).second, qPrintable(text));
        }
        // The defaults show as placeholders, the fields themselves staying empty. With no list
        // open they lie in the working folder.
        QCOMPARE(Child<QLineEdit>(*window, "form")->placeholderText(), Utf8(fs::current_path() / "diplome.pdf"));
        QCOMPARE(Child<QLineEdit>(*window, "outputFolder")->placeholderText(), Utf8(fs::current_path() / "Diplômes"));
        QVERIFY(!Child<QPushButton>(*window, "cancel")->isEnabled());
        QVERIFY(!Child<QPushButton>(*window, "openFolder")->isEnabled());
    }

    // A list named by class: the patterns, what they give beside them and,
    // under the form, which column fills which field.
    void showsWhatThePatternsGiveAndWhichColumnFillsWhichField() {
        // Adds a third field to the form the filler describes. It bears the name of one of the
        // list's columns, which is how that column comes to fill it. Done before the window
        // exists, so that the first reading of the form finds it.
        fake_->formFields += "---\nFieldType: Text\nFieldName: Classe\n";
        WriteFile("liste.csv", "Nom;Prénom;Classe\nDupont;Marie;3e B\nMartin;Paul;4e A\nPetit;Léa;3e B\n");
        auto window = Window();
        QVERIFY(window->OpenList("liste.csv"));
        // Waited for, as the form's fields are read by the tool and may arrive after the list is
        // open.
        QTRY_COMPARE(Shown(*window, "fieldUse"), QString("Champs remplis : le nom et le prénom, la date, « Classe »."));
        QCOMPARE(Shown(*window, "fileNamesPreview"), QString("Dupont Marie.pdf, Martin Paul.pdf, Petit Léa.pdf"));
        QCOMPARE(Shown(*window, "printFilesPreview"), QString("Diplômes à imprimer.pdf"));
        // What is typed is previewed as it is typed.
        Child<QLineEdit>(*window, "fileNames")->setFocus();
        Type(QApplication::focusWidget(), "{Classe}/{Nom} {Prénom}");
        // The list's "Classe" column takes place 3 and pushes the file name to 4.
        QCOMPARE(Cell(*window, 0, kFileName + 1), QString("3e B/Dupont Marie.pdf"));
        QCOMPARE(Shown(*window, "fileNamesPreview"),
                 QString("3e B/Dupont Marie.pdf, 4e A/Martin Paul.pdf, 3e B/Petit Léa.pdf"));
        QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
        Type(QApplication::focusWidget(), "{Classe}.pdf");
        // Three rows but two classes: rows 1 and 3 share "3e B.pdf", which is named once.
        QCOMPARE(Shown(*window, "printFilesPreview"), QString("3e B.pdf, 4e A.pdf (2 fichiers)"));
        // None is made without the box.
        Child<QCheckBox>(*window, "merged")->click();
        // The preview empties but the pattern stays in its field, so ticking the box again brings
        // the same two names back.
        QCOMPARE(Shown(*window, "printFilesPreview"), QString());
        Child<QCheckBox>(*window, "merged")->click();
        QCOMPARE(Shown(*window, "printFilesPreview"), QString("3e B.pdf, 4e A.pdf (2 fichiers)"));

        // Each text is drawn beside its pattern, and under the form's row.
        const auto beside = [&](const char* fieldName, const char* textName) {
            const QRect field = Place(*window, *Child<QWidget>(*window, fieldName));
            const QRect text = Place(*window, *Child<QWidget>(*window, textName));
            // The text starts no further left than the field's right edge, and its middle falls
            // within the field's height. Comparing the middle allows a text of two lines, taller
            // than the field.
            return text.left() >= field.right() && text.center().y() >= field.top() &&
                   text.center().y() <= field.bottom();
        };
        const auto between = [&](const char* aboveName, const char* textName, const char* belowName) {
            const QRect text = Place(*window, *Child<QWidget>(*window, textName));
            // Strictly below the one and strictly above the other; where it lies from left to
            // right is not looked at.
            return text.top() > Place(*window, *Child<QWidget>(*window, aboveName)).bottom() &&
                   text.bottom() < Place(*window, *Child<QWidget>(*window, belowName)).top();
        };
        // Once laid out again for the lines the texts took.
        QTRY_VERIFY(between("form", "fieldUse", "outputFolder"));
        QVERIFY(beside("fileNames", "fileNamesPreview"));
        QVERIFY(beside("printName", "printFilesPreview"));
        for (const char* name : {"fileNamesPreview", "printFilesPreview", "fieldUse"}) {
            // The text a widget holds can be right while nothing is painted, for want of height
            // for instance, hence this look at the pixels.
            QVERIFY2(DrawsText(*Child<QWidget>(*window, name)), name);
        }
        // The pictures are for people to look at: the check fails only when the file cannot be
        // written, whatever the picture shows.
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-window.png"));
    }

    // At its smallest, with texts longer than their room, the window keeps
    // every control whole and apart, and each text to its lines, the whole
    // of it in the tip.
    void keepsEveryControlWholeAtItsSmallestSize() {
        auto window = Window();
        Paste(*window, "Dupont\tMarie\n");
        // 40 characters repeated 12 times make 480, far more than a few lines of a narrow window
        // hold.
        const QString longText = QString("« Classe » remplit le champ « Classe », ").repeated(12);
        // Goes through the interface the session uses, so the texts can be as long as wished
        // without a list and a form that would give them.
        tamsel::ListWindowView& view = *window;
        view.ShowNamesPreview(longText.toStdString(), longText.toStdString());
        view.ShowFieldUse(longText.toStdString());
        // Qt holds a window to its minimum size, so asking for 1 by 1 gives the smallest it can
        // be; the comparison with `minimumSize()` below confirms it.
        window->resize(1, 1);
        // Once laid out again for the lines the texts take at that width.
        QTRY_COMPARE(MisplacedControl(*window), QString());
        QCOMPARE(window->size(), window->minimumSize());
        const int line = window->fontMetrics().lineSpacing();
        const auto* fieldUse = Child<FewLinesText>(*window, "fieldUse");
        // Exactly three lines although the text needs more: the rest is cut from view and must be
        // found in the tip.
        QCOMPARE(fieldUse->height(), 3 * line);
        // The tip holds the text escaped for HTML, so the same escaping is applied before the
        // search.
        QVERIFY(fieldUse->toolTip().contains(longText.toHtmlEscaped()));
        for (const char* name : {"fileNamesPreview", "printFilesPreview"}) {
            QVERIFY2(Child<QWidget>(*window, name)->height() >= 2 * line, name);
        }
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-window-smallest.png"));
    }

    // At the default size every column shows its title and cells whole, the
    // names and the file name take the spare width and the status is in view;
    // narrower, the names give up room first.
    void fitsTheColumnsToTheirContentsWithinTheWindow() {
        auto window = Window();
        // The header line is not counted as a row, so two rows remain, with two columns beyond the
        // names.
        Paste(*window,
              "Nom\tPrénom\tINE\tDate naissance\nLefebvre\tMarie-Claire\t070801234AB\t12/03/2012\n"
              "Martin\tPaul\t070805678CD\t01/09/2011\n");
        const auto* table = Child<QTableView>(*window, "rows");
        const QHeaderView* header = table->horizontalHeader();
        const int columns = table->model()->columnCount();
        // What the column has beyond its longest text.
        const auto room = [&](int column) {
            int needed =
                header->fontMetrics().horizontalAdvance(table->model()->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < 2; ++row) {
                needed = std::max(needed, table->fontMetrics().horizontalAdvance(Cell(*window, row, column)));
            }
            return table->columnWidth(column) - needed;
        };
        const auto wholeShown = [&](int column) { return room(column) > 0; };
        // The right edge of the last column, counted from the left of the visible part. No greater
        // than the viewport's width, it means the status is seen without scrolling.
        const auto statusEnd = [&] {
            return table->columnViewportPosition(columns - 1) + table->columnWidth(columns - 1);
        };
        // Waited for, as the columns are fitted once the window has been laid out.
        QTRY_VERIFY(statusEnd() <= table->viewport()->width());
        for (int column = 0; column < columns; ++column) {
            QVERIFY2(wholeShown(column), qPrintable(table->model()->headerData(column, Qt::Horizontal).toString()));
        }
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-window-columns.png"));
        // The columns are Ligne, Nom, Prénom, INE, Date naissance, Fichier, État: INE is at 3, the
        // file at `columns - 2` = 5 and the status at `columns - 1` = 6.
        const int ine = 3;
        QVERIFY(room(kFamilyName) > room(ine) && room(columns - 2) > room(ine));  // the names, the file
        window->resize(1, 1);
        QTRY_VERIFY(statusEnd() <= table->viewport()->width());
        // The INE stays whole at the smallest size; the names are not checked there, since they
        // are the ones that give way.
        QVERIFY(wholeShown(ine));
        QTRY_VERIFY(!table->horizontalScrollBar()->isVisible());
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-window-columns-smallest.png"));
    }

    // Every line of a long summary is read, at the default size and the
    // smallest, and a failure is red.
    void showsEveryLineOfTheSummaryAndAFailureInRed() {
        auto window = Window();
        // Mixes line breaks of its own with a sentence repeated six times, so the height needed
        // depends on how the text wraps at the label's width.
        const QString summaryText = "Le fichier à imprimer n’a pas été fait : pdftk a refusé.\n" +
                                    QString("Une colonne ne nomme aucun champ du modèle. ").repeated(6) +
                                    "\nÀ imprimer : 0 fichier.\nLe dernier mot.";
        tamsel::ListWindowView& view = *window;
        view.ShowSummary(summaryText.toStdString(), true);
        const auto* summary = Child<QLabel>(*window, "summary");
        const QColor text = summary->palette().color(QPalette::WindowText);
        // A range and not one exact colour, so that the shade may change: #B00020 passes with
        // 0xB0, 0x00 and 0x20, while black fails on its red and white on its green.
        QVERIFY2(text.red() >= 0x80 && text.green() < 0x40 && text.blue() < 0x60, qPrintable(text.name()));
        // `heightForWidth` is the height the wrapped text needs at its present width; a label any
        // lower would hide its last lines.
        QTRY_VERIFY(summary->height() >= summary->heightForWidth(summary->width()));
        QVERIFY(window->rect().contains(summary->geometry()));
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-window-failure.png"));
        window->resize(1, 1);
        QTRY_VERIFY(summary->height() >= summary->heightForWidth(summary->width()) &&
                    window->rect().contains(summary->geometry()));
        view.ShowSummary("1 diplôme créé.", false);
        // A success after a failure goes back to the window's own colour: red must not outlast the
        // message it was for.
        QCOMPARE(summary->palette().color(QPalette::WindowText), window->palette().color(QPalette::WindowText));
    }

    // Tab goes down the choices as they are read, and the letter of each
    // field's label leads to it.
    void keyboardGoesThroughTheChoicesInOrder_data() {
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QStringList>("order");
        // Controls that are disabled in an idle window, such as the cancel button, are passed over
        // by Tab and so are not in the list.
        const QStringList before{"rows",         "form",         "browseForm", "fromDesign", "signForm",
                                 "outputFolder", "browseFolder", "dateText",   "fileNames"};
        const QStringList after{"numberPattern", "codes", "merged", "editable", "generate", "preview"};
        // The name of the print file comes between the file names and the numbers. With it the
        // walk has 9 + 1 + 6 = 16 stops, without it 15.
        QTest::newRow("a print file made") << true << before + QStringList{"printName"} + after;
        QTest::newRow("none made: its name skipped") << false << before + after;
    }
    void keyboardGoesThroughTheChoicesInOrder() {
        QFETCH(bool, merged);
        QFETCH(QStringList, order);
        auto window = Window();
        Child<QCheckBox>(*window, "merged")->setChecked(merged);
        Child<QTableView>(*window, "rows")->setFocus();
        // The starting point counts as the first stop, so Tab is pressed once less than there are
        // names. The length bounds the loop: a focus that goes astray gives a wrong list, not an
        // endless walk.
        QStringList reached{QApplication::focusWidget()->objectName()};
        while (reached.size() < order.size()) {
            PressKey(Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, order);
        const std::vector<std::pair<Qt::Key, const char*>> mnemonics = {{Qt::Key_E, "dateText"},
                                                                        {Qt::Key_Q, "fileNames"},
                                                                        {Qt::Key_I, merged ? "printName" : "fileNames"},
                                                                        {Qt::Key_Agrave, "numberPattern"}};
        for (const auto& [key, field] : mnemonics) {
            QTest::keyClick(window.get(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(field));
        }
    }

    void pastesSpreadsheetCells_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QStringList>("names");
        // The first names come first here, yet the family name leads in the result: columns are
        // matched by their titles, not by their places.
        QTest::newRow("with a header") << "Prénom\tNom\r\nMarie\tDupont\r\nLéa\tPetit\r\n"
                                       << QStringList{"Dupont|Marie", "Petit|Léa"};
        // Without a header or a tab the one column is the family name and the first name stays
        // empty. The line break at the end adds no third row.
        QTest::newRow("one column, no tab") << "Dupont\nMartin\n" << QStringList{"Dupont|", "Martin|"};
        // A doubled quote inside quotes stands for one. Between tabs, a comma or a semicolon is
        // part of the text and parts no cells.
        QTest::newRow("quoted cells") << "\"Le \"\"Grand\"\"\"\tJo\n\"Dupont, fils\"\tJean;Paul\n"
                                      << QStringList{"Le \"Grand\"|Jo", "Dupont, fils|Jean;Paul"};
    }
    void pastesSpreadsheetCells() {
        QFETCH(QString, cells);
        QFETCH(QStringList, names);
        auto window = Window();
        Paste(*window, cells);
        QCOMPARE(Names(*window), names);
        // A second paste adds to the rows; pasted rows have no line of a file.
        Paste(*window, cells);
        // Rows of the same name are not merged, and the header pasted a second time does not
        // become a row.
        QCOMPARE(Names(*window), names + names);
        QVERIFY(Cell(*window, 0, kLine).isEmpty());
        QCOMPARE(Cell(*window, 0, kFamilyName), names[0].section('|', 0, 0));
    }

    void opensListFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("dropped");
        // The same list as the next one in another encoding, here with a byte order mark. The byte
        // 0xE9, é in Windows-1252, makes no valid UTF-8 before an "n"; both files must give the
        // same names.
        QTest::newRow("UTF-8, chosen with Ctrl+O")
            << QByteArray("\xEF\xBB\xBFNom;Prénom;Classe\r\nLévy;René;6e B\r\nDupont;Hélène;6e B\r\n") << false;
        QTest::newRow("Windows-1252, dropped")
            << QByteArray("Nom;Pr\xE9nom;Classe\r\nL\xE9vy;Ren\xE9;6e B\r\nDupont;H\xE9l\xE8ne;6e B\r\n") << true;
    }
    void opensListFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, dropped);
        fs::create_directory("classe");
        // In a subfolder, so that the default output folder beside the list can be told from the
        // one in the working folder.
        const fs::path list = fs::current_path() / "classe" / "6e B.csv";
        WriteFile(list, bytes.toStdString());
        auto window = Window();
        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(Utf8(list))});
            // The events are sent straight to the window, in the order a desktop would send them.
            // Both only point to `data`, which must therefore outlive them.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &drop);
        } else {
            // In place before the key, so that the file dialog finds its answer when it opens. No
            // report means the list was taken without complaint.
            BoxAnswerer answerer;
            answerer.file = Utf8(list);
            PressKey(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(answerer.reports.isEmpty());
        }
        QCOMPARE(Names(*window), (QStringList{"Lévy|René", "Dupont|Hélène"}));
        QCOMPARE(Cell(*window, 0, kLine), QString("2"));
        // The list's own column comes after the names, editable like them.
        const auto* model = Child<QTableView>(*window, "rows")->model();
        // `kFileName` is the place after the first name, taken here by the list's own column; the
        // file name has moved one further.
        QCOMPARE(model->headerData(kFileName, Qt::Horizontal).toString(), QString("Classe"));
        QCOMPARE(Cell(*window, 1, kFileName), QString("6e B"));
        QVERIFY(model->flags(model->index(1, kFileName)) & Qt::ItemIsEditable);
        QCOMPARE(Cell(*window, 1, kFileName + 1), QString("Dupont Hélène.pdf"));
        // The certificates go beside the list unless told otherwise.
        QCOMPARE(Child<QLineEdit>(*window, "outputFolder")->placeholderText(), Utf8(list.parent_path() / "Diplômes"));
    }

    void showsABadRowWithItsReasonAndTakesItOnceTyped() {
        // 1001 characters, one more than the limit the status names.
        WriteFile("liste.csv", "Nom;Prénom\nDupont;Marie\nMartin;" + std::string(1001, 'x') + "\nPetit;Léa\n");
        auto window = Window();
        QVERIFY(window->OpenList("liste.csv"));
        QCOMPARE(window->session().rows().size(), std::size_t{3});
        QCOMPARE(Cell(*window, 1, kLine), QString("3"));
        QCOMPARE(Cell(*window, 1, kStatus), QString("Ligne illisible : une cellule dépasse 1 000 caractères"));
        // Unticked and without a file name, the row is left out of a run until someone repairs it.
        QVERIFY(!window->session().rows()[1].ticked);
        QVERIFY(Cell(*window, 1, kFileName).isEmpty());
        // Typed in by hand, the row is made like the others.
        auto* table = Child<QTableView>(*window, "rows");
        table->setCurrentIndex(table->model()->index(1, kFamilyName));
        PressKey(Qt::Key_F2);
        // F2 has opened the cell's editor, which now holds the focus and gets the letters.
        Type(QApplication::focusWidget(), "Martin");
        PressKey(Qt::Key_Return);
        // The first name stays empty: the cell that was too long is not brought back by the
        // typing.
        QTRY_COMPARE(Names(*window)[1], QString("Martin|"));
        QVERIFY(window->session().rows()[1].ticked);
        QCOMPARE(Cell(*window, 1, kStatus), QString());
        QCOMPARE(Cell(*window, 1, kFileName), QString("Martin.pdf"));
    }

    void refusesUnreadableAndHugeListsAndKeepsTheRows_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "absente.csv"
                                 << "Impossible de lire la liste « absente.csv » : le fichier n’existe pas.";
        QTest::newRow("a folder") << "classe"
                                  << "Impossible de lire la liste « classe »";
        QTest::newRow("over 16 MiB") << "énorme.csv"
                                     << "La liste « énorme.csv » dépasse 16 Mio : ce n’est pas une liste de noms.";
        QTest::newRow("no names") << "vide.csv"
                                  << "La liste « vide.csv » ne contient aucun nom.";
        QTest::newRow("the form") << "diplome.pdf"
                                  << "La liste « diplome.pdf » n’a pas été lue : c’est un fichier PDF, sans doute le "
                                     "modèle du diplôme";
        QTest::newRow("a header naming the family name alone")
            << "classe.csv"
            << "La liste « classe.csv » n’a pas été lue : l’en-tête (« Classe », « Nom ») nomme la colonne du nom "
               "mais aucune colonne du prénom";
    }
    void refusesUnreadableAndHugeListsAndKeepsTheRows() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        fs::create_directory("classe");
        // 16 × 2^20 + 1 = 16,777,217 bytes, the smallest size over the limit.
        WriteFile("énorme.csv", std::string((std::size_t{16} << 20) + 1, 'a'));
        // A readable file whose header is followed by a blank line alone, so it fails for want of
        // names and not for its form.
        WriteFile("vide.csv", "Nom;Prénom\r\n\r\n");
        WriteFile("classe.csv", "Classe;Nom\r\nCM2;Dupont\r\n");
        auto window = Window();
        // A row is there beforehand, so that a refusal that emptied the table would be seen.
        Paste(*window, "Dupont\tMarie\n");
        const BoxAnswerer answerer;
        QVERIFY(!window->OpenList(file));
        QCOMPARE(answerer.reports.size(), 1);
        // Compared by its beginning, as some rows of the data give only the part before the
        // detail, such as the folder's, whose reason is left open.
        QVERIFY2(answerer.reports[0].startsWith(message), qPrintable(answerer.reports[0]));
        QCOMPARE(Names(*window), QStringList{"Dupont|Marie"});
    }

    void refusesPastedCellsWhoseHeaderNamesOneColumn() {
        auto window = Window();
        Paste(*window, "Dupont\tMarie\n");
        // Made after the first paste, so that its reports concern the second alone.
        const BoxAnswerer answerer;
        Paste(*window, "Nom\tClasse\r\nMartin\tCM2\r\n");
        QTRY_COMPARE(answerer.reports.size(), 1);
        QCOMPARE(answerer.reports[0],
                 QString("Les cellules collées n’ont pas été reprises : l’en-tête (« Nom », « Classe ») nomme la "
                         "colonne du nom mais aucune colonne du prénom : titrez celle-ci « Prénom », ou gardez une "
                         "seule colonne, de noms complets."));
        // The paste is refused as a whole: Martin, on a sound line under the header, is not added
        // either.
        QCOMPARE(Names(*window), QStringList{"Dupont|Marie"});
    }

    void editsTicksAddsAndRemovesRowsByKeyboard() {
        auto window = Window();
        Paste(*window, "Dupont\tMarie\nDupont\tMarie\nMartin\tPaul\n");
        auto* table = Child<QTableView>(*window, "rows");
        // Two rows of the same name get two files.
        QCOMPARE(Cell(*window, 1, kFileName), QString("Dupont Marie (2).pdf"));

        // Unticked with the space bar: no file, and the other keeps the plain name.
        table->selectRow(0);
        PressKey(Qt::Key_Space);
        QVERIFY(!window->session().rows()[0].ticked);
        QVERIFY(Cell(*window, 0, kFileName).isEmpty());
        // The names are worked out again from the ticked rows, so the "(2)" goes once the first
        // row no longer claims the plain name.
        QCOMPARE(Cell(*window, 1, kFileName), QString("Dupont Marie.pdf"));

        // The space bar on selected rows unticks them all, then ticks them again.
        table->selectRow(1);
        // Shift+Down widens the selection from row 1 to row 2, so the next Space acts on both at
        // once.
        PressKey(Qt::Key_Down, Qt::ShiftModifier);
        PressKey(Qt::Key_Space);
        QVERIFY(!window->session().rows()[1].ticked && !window->session().rows()[2].ticked);
        QVERIFY(Cell(*window, 1, kFileName).isEmpty());
        PressKey(Qt::Key_Space);
        QVERIFY(window->session().rows()[1].ticked && window->session().rows()[2].ticked);
        // Row 0 was not selected, so it stays as the first Space left it.
        QVERIFY(!window->session().rows()[0].ticked);

        // A first name corrected.
        table->setCurrentIndex(table->model()->index(2, kFirstName));
        PressKey(Qt::Key_F2);
        // The old text is selected whole, so "Paule" replaces "Paul" and is not added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Type(QApplication::focusWidget(), "Paule");
        PressKey(Qt::Key_Return);
        QTRY_COMPARE(Names(*window)[2], QString("Martin|Paule"));
        QCOMPARE(Cell(*window, 2, kFileName), QString("Martin Paule.pdf"));

        // Insert adds a row and types its family name, Tab goes to its first name.
        PressKey(Qt::Key_Insert);
        Type(QApplication::focusWidget(), "Petit");
        // Tab keeps the family name and opens the editor of the first name. That makes two
        // changes, which are undone one by one further down.
        PressKey(Qt::Key_Tab);
        Type(QApplication::focusWidget(), "Léa");
        PressKey(Qt::Key_Return);
        QTRY_COMPARE(Names(*window).last(), QString("Petit|Léa"));
        QCOMPARE(Cell(*window, 3, kFileName), QString("Petit Léa.pdf"));

        // Delete removes the selected rows.
        table->setFocus();
        table->selectRow(0);
        // `Select` without clearing keeps row 0 selected, so rows 0 and 2 go together and rows 1
        // and 3 remain.
        table->selectionModel()->setCurrentIndex(table->model()->index(2, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        PressKey(Qt::Key_Delete);
        QCOMPARE(Names(*window), (QStringList{"Dupont|Marie", "Petit|Léa"}));

        // Undone and done again, by keys or buttons.
        auto* undo = Child<QPushButton>(*window, "undo");
        auto* redo = Child<QPushButton>(*window, "redo");
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        // One undo brings both deleted rows back to their old places, and the next one takes away
        // the first name typed last.
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Names(*window), (QStringList{"Dupont|Marie", "Dupont|Marie", "Martin|Paule", "Petit|Léa"}));
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Names(*window).last(), QString("Petit|"));  // its first name was typed
        QVERIFY(redo->isEnabled());
        PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Names(*window).last(), QString("Petit|Léa"));
        // Ctrl+Shift+Z gave back the first name and Ctrl+Y now repeats the deletion: the two keys
        // walk the same history. At its end there is nothing more to redo.
        PressKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Names(*window), (QStringList{"Dupont|Marie", "Petit|Léa"}));
        QVERIFY(!redo->isEnabled());
        undo->click();
        QCOMPARE(Names(*window).size(), 4);
        redo->click();
        QCOMPARE(Names(*window), (QStringList{"Dupont|Marie", "Petit|Léa"}));
        table->setFocus();

        // In a field the same keys edit the field, not the rows.
        auto* date = Child<QLineEdit>(*window, "dateText");
        date->setFocus();
        QGuiApplication::clipboard()->setText("le 4 juillet");
        PressKey(Qt::Key_V, Qt::ControlModifier);
        PressKey(Qt::Key_Home);
        PressKey(Qt::Key_Delete);
        PressKey(Qt::Key_Insert);
        // Home goes before the pasted "le 4 juillet", Delete takes its "l", and Insert adds no
        // row.
        QCOMPARE(date->text(), QString("e 4 juillet"));
        QCOMPARE(Names(*window), (QStringList{"Dupont|Marie", "Petit|Léa"}));
    }

    // From anywhere in the window, even with a name still being typed.
    void runsWithAStandInToolAndShowsEachRow_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Return in the table") << "rows" << int(Qt::Key_Return) << int(Qt::ControlModifier);
        // The keypad's Enter is another key than Return and comes with the keypad modifier, so it
        // is tried with both.
        QTest::newRow("Ctrl+keypad Enter in the date")
            << "dateText" << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
        // "editor" is no control's name: the case opens a cell's editor for it instead of looking
        // it up.
        QTest::newRow("Ctrl+Return while typing a name") << "editor" << int(Qt::Key_Return) << int(Qt::ControlModifier);
    }
    void runsWithAStandInToolAndShowsEachRow() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // An error of two lines: the status has room for the first, ended by "…", and the tip
        // gives both.
        fake_->saysInstead["Martin Paul"] = "Erreur : champ inconnu\nà la ligne 2";
        auto window = Window();
        // Four rows for four outcomes: one made, one refused by the tool, one unticked, and one
        // without a first name.
        Paste(*window, "Dupont\tMarie\nMartin\tPaul\nPetit\tLéa\nDurand\n");
        auto* table = Child<QTableView>(*window, "rows");
        table->selectRow(2);
        PressKey(Qt::Key_Space);  // Petit Léa is not made
        if (focus == "editor") {
            table->setCurrentIndex(table->model()->index(3, kFirstName));
            PressKey(Qt::Key_F2);
            Type(QApplication::focusWidget(), "Jean");
        } else {
            window->findChild<QWidget*>(focus)->setFocus();
        }
        PressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The run goes on after the key has been handled, so it is seen running here and its end
        // has to be waited for.
        QVERIFY(window->session().running());
        QTRY_VERIFY(!window->session().running());

        QCOMPARE(Cell(*window, 0, kStatus), QString("Fait"));
        QCOMPARE(Cell(*window, 1, kStatus), QString("Échec : Erreur : champ inconnu …"));
        // Pasted rows have no line of a file, so "Ligne 2" is the row's place in the table,
        // counted from 1.
        QCOMPARE(table->model()->index(1, kStatus).data(Qt::ToolTipRole).toString(),
                 QString("Ligne 2, Martin Paul :\nErreur : champ inconnu\nà la ligne 2"));
        QCOMPARE(Cell(*window, 2, kStatus), QString());
        // A name still in its editor must be kept before the run starts: the file is then "Durand
        // Jean.pdf", where "Durand.pdf" would show the typing was lost.
        const QString lastName = focus == "editor" ? "Durand Jean" : "Durand";
        QCOMPARE(Cell(*window, 3, kStatus), QString("Fait"));
        const fs::path folder = fs::current_path() / "Diplômes";
        // The whole folder is compared: nothing for the row that failed, nothing for the one
        // unticked, and no working file left over.
        QCOMPARE(FilesIn(folder.string()), (std::vector<std::string>{"Diplômes à imprimer.pdf", "Dupont Marie.pdf",
                                                                     lastName.toStdString() + ".pdf"}));
        // The row in error counts as dealt with and the unticked one does not count, hence 3 and
        // not 4.
        QCOMPARE(Child<QProgressBar>(*window, "progress")->text(), QString("3 / 3"));
        QCOMPARE(Child<QLabel>(*window, "summary")->text(),
                 "2 diplômes créés dans « " + Utf8(folder) + " », 1 en erreur.\nÀ imprimer : « " +
                     Utf8(folder / "Diplômes à imprimer.pdf") + " » (2 pages).");
        for (const char* control : {"generate", "add", "form", "merged", "fileNames", "printName"}) {
            QVERIFY2(Child<QWidget>(*window, control)->isEnabled(), control);
        }
        Child<QPushButton>(*window, "openFolder")->click();
        // A mnemonic clicks its button a moment after the key.
        QTest::keyClick(window.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(opened_, (QStringList{Utf8(folder), Utf8(folder / "Diplômes à imprimer.pdf")}));
        // What follows does not depend on where the run was started from, so it is tried once, for
        // the first row of the data.
        if (focus != "rows") return;
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-run.png"));
        // Enter on a status shows the whole of what went wrong, and nothing for a row made.
        const BoxAnswerer answerer;
        table->setFocus();
        // The row made is asked first: had it opened a box, the single report expected below would
        // not match.
        for (const int row : {0, 1}) {
            table->setCurrentIndex(table->model()->index(row, kStatus));
            PressKey(Qt::Key_Return);
        }
        QCOMPARE(answerer.reports, QStringList{"Ligne 2, Martin Paul :\nErreur : champ inconnu\nà la ligne 2"});
        // Ctrl+P sends the print file to the printer, whose name is said back.
        QVERIFY(Child<QPushButton>(*window, "print")->isEnabled());
        window->activateWindow();  // the box's closing may leave it inactive for a while
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        // The same answerer goes on counting: the first report was the failure's, the second is
        // the printer's.
        QTRY_COMPARE(answerer.reports.size(), 2);
        QCOMPARE(printed_, (QStringList{Utf8(folder / "Diplômes à imprimer.pdf")}));
        QCOMPARE(answerer.reports[1], QString("Envoyé à l’imprimante « Salle 12 » : « Diplômes à imprimer.pdf »."));
    }

    // The numbers' pattern and the codes' box make a numbered, coded run,
    // whose numbers and codes the table shows after its columns.
    void numbersAndCodesARunAndShowsThemInTheTable() {
        // The form gets a field for the number and one for the code, beside those it has by
        // default.
        fake_->formFields += "---\nFieldType: Text\nFieldName: Numéro\n---\nFieldType: Text\nFieldName: Code\n";
        auto window = Window();
        Paste(*window, "Dupont\tMarie\nMartin\tPaul\n");
        Child<QLineEdit>(*window, "numberPattern")->setText("2027-{n:4}");
        Child<QCheckBox>(*window, "codes")->setChecked(true);
        Child<QPushButton>(*window, "generate")->click();
        QTRY_VERIFY(!window->session().running());
        const auto* table = Child<QTableView>(*window, "rows");
        QStringList headers;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            headers << table->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Ligne", "Nom", "Prénom", "Fichier", "Numéro", "Code", "État"}));
        // Number and code take places 4 and 5, after the file, so `kStatus` does not point to the
        // status in this case. "{n:4}" pads the count to four digits: 1 gives 0001.
        QCOMPARE(Cell(*window, 0, 4), QString("2027-0001"));
        QCOMPARE(Cell(*window, 1, 4), QString("2027-0002"));
        QCOMPARE(Cell(*window, 0, 5).size(), 19);  // four groups of four and their dashes
        QVERIFY(Cell(*window, 0, 5) != Cell(*window, 1, 5));
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-numeros.png"));
    }

    // Escape asks; "Non" lets the run go on, "Oui" stops it: the certificate
    // being made is not kept, the rows not reached say so.
    void cancelsARunAfterAsking() {
        // Atomic, as it is set from the run and read here. It is declared before the window
        // because the filler keeps a pointer to it for as long as the run lasts.
        std::atomic<bool> slowFillStarted{false};
        fake_->interruptAt = "Martin Paul";
        fake_->interrupt = &slowFillStarted;
        // One job, so the rows go in order: when Martin's fill hangs, Dupont's is done and Petit's
        // not begun. With more jobs the statuses below could differ from one time to the next.
        auto window = Window(1);
        Paste(*window, "Dupont\tMarie\nMartin\tPaul\nPetit\tLéa\n");
        Child<QPushButton>(*window, "generate")->click();
        QTRY_VERIFY(slowFillStarted.load());
        const auto* progress = Child<QProgressBar>(*window, "progress");
        // One of three is done, then comes the name in hand and the time left, whose figure is not
        // fixed and so not compared.
        QTRY_VERIFY2(progress->text().startsWith("1 / 3 — Martin Paul — ") && progress->text().endsWith(" restantes"),
                     qPrintable(progress->text()));
        QCOMPARE(Cell(*window, 1, kStatus), QString("En cours…"));
        for (const char* control :
             {"open", "add", "remove", "form", "browseForm", "outputFolder", "dateText", "fileNames", "printName",
              "merged", "editable", "generate", "preview", "openFolder"}) {
            QVERIFY2(!Child<QWidget>(*window, control)->isEnabled(), control);
        }
        QVERIFY(Child<QPushButton>(*window, "cancel")->isEnabled());
        const QAbstractItemModel* model = Child<QTableView>(*window, "rows")->model();
        // The rows are locked as well during a run: a name cannot be edited nor a row unticked.
        QVERIFY(!(model->flags(model->index(0, kFamilyName)) & Qt::ItemIsEditable));
        QVERIFY(!(model->flags(model->index(2, kLine)) & Qt::ItemIsUserCheckable));

        BoxAnswerer answerer(QMessageBox::No);
        // On the window's focus: the box's closing may leave the window inactive for a while.
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
        QCOMPARE(answerer.questions, QStringList{"Annuler la génération en cours ?"});
        QCOMPARE(answerer.answers, (QStringList{"&Oui", "&Non"}));
        QCOMPARE(answerer.titles, QStringList{"Tamsel — liste"});
        QVERIFY(window->session().running());
        QVERIFY(window->isVisible());
        // The same answerer serves both questions; only its answer changes.
        answerer.answer = QMessageBox::Yes;
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!window->session().running());
        // During a run Escape stops the run and leaves the window open; in an idle window it
        // closes it.
        QVERIFY(window->isVisible());

        QCOMPARE(Cell(*window, 0, kStatus), QString("Fait"));
        QCOMPARE(Cell(*window, 1, kStatus), QString("Annulé"));
        QCOMPARE(Cell(*window, 2, kStatus), QString("Annulé"));
        // The certificate done before the cancelling stays, the one in hand does not, and no print
        // file is made. So the folder can be opened below, but not a print file.
        QCOMPARE(FilesIn((fs::current_path() / "Diplômes").string()), std::vector<std::string>{"Dupont Marie.pdf"});
        QVERIFY2(Child<QLabel>(*window, "summary")->text().contains("Interrompu"),
                 qPrintable(Child<QLabel>(*window, "summary")->text()));
        QVERIFY(Child<QPushButton>(*window, "openFolder")->isEnabled());
        QVERIFY(!Child<QPushButton>(*window, "openPrintFile")->isEnabled());
    }

    // The tool waits until the window's own timer has ticked: a window that
    // waited for the tool would never end this run.
    void answersItsEventsWhileTheToolWorks() {
        // Declared before the window so that it is destroyed after it, since the window's runner
        // points into it.
        HeldTool tool(fake_->Runner());
        auto window = Window(2, tool.Runner());
        Paste(*window, "Dupont\tMarie\nMartin\tPaul\nPetit\tLéa\n");
        tool.StartTicking();
        PressKey(Qt::Key_Return, Qt::ControlModifier);
        // A longer wait than the usual one, since the tool is held back first and then has the
        // whole list to make.
        QTRY_VERIFY_WITH_TIMEOUT(!window->session().running(), 20000);
        // Tells that the ticks let the tool go: the loop also ends on a cancelling, which would
        // have left the count short.
        QVERIFY(tool.ticks >= 20);
        QCOMPARE(FilesIn((fs::current_path() / "Diplômes").string()),
                 (std::vector<std::string>{"Diplômes à imprimer.pdf", "Dupont Marie.pdf", "Martin Paul.pdf",
                                           "Petit Léa.pdf"}));
    }

    void refusesARunItCannotStart_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("message");
        QTest::newRow("no names") << ""
                                  << ""
                                  << "Aucune ligne cochée ne porte de nom.";
        QTest::newRow("no form") << "Dupont\tMarie\n"
                                 << "absent.pdf"
                                 << "Impossible de lire le modèle « absent.pdf » : le fichier n’existe pas.";
    }
    void refusesARunItCannotStart() {
        QFETCH(QString, cells);
        QFETCH(QString, form);
        QFETCH(QString, message);
        auto window = Window();
        if (!cells.isEmpty()) Paste(*window, cells);
        // Left empty, the field stands for the default form, which `init()` put in the scratch
        // folder; the first row of the data is thus refused for its names alone.
        Child<QLineEdit>(*window, "form")->setText(form);
        const BoxAnswerer answerer;
        PressKey(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(answerer.reports, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{"Tamsel — liste"});  // the window's, not the program file's
        QVERIFY(!window->session().running());
        // Both refusals come before the form filler is ever called.
        QVERIFY(fake_->calls.empty());
    }

    // A form the session refuses once chosen is said in a box, while the
    // window goes on answering (the session's own test has the rest).
    void saysAFormWithoutItsFieldsWillNotDo() {
        // Set before the window is made, so that each reading of the form finds no field at all.
        fake_->formFields = "";  // a flattened copy
        WriteFile("plat.pdf", "%PDF-1.4 flattened\n");
        HeldTool tool(fake_->Runner());
        auto window = Window(2, tool.Runner());
        tool.StartTicking();
        BoxAnswerer answerer;
        answerer.file = Utf8(fs::current_path() / "plat.pdf");
        Child<QPushButton>(*window, "browseForm")->click();
        // The check of the form goes through the held tool, so its answer cannot come before
        // twenty ticks. A window blocked on it would have no ticks, and the wait would run out.
        QTRY_COMPARE(answerer.reports.size(), 1);
        QVERIFY(tool.ticks >= 20);
        QCOMPARE(answerer.reports.front(),
                 "Le modèle « " + answerer.file +
                     " » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date) : les "
                     "diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, "
                     "ne convient pas.");
    }

    void remembersItsChoices() {
        {
            auto window = Window();
            Child<QLineEdit>(*window, "form")->setText("modèles/diplôme.pdf");
            Child<QLineEdit>(*window, "outputFolder")->setText("sortie");
            Child<QCheckBox>(*window, "merged")->setChecked(false);
            Child<QLineEdit>(*window, "dateText")->setText("le 4 juillet 2025");
            Child<QCheckBox>(*window, "editable")->setChecked(true);
            Child<QLineEdit>(*window, "fileNames")->setText("{Classe}/{Nom} {Prénom}");
            // Kept while no print file is made, for when one is again.
            Child<QLineEdit>(*window, "printName")->setText("{Classe}.pdf");
            const tamsel::ListWindowView& view = *window;
            QCOMPARE(view.Choices().fileNames, std::string("{Classe}/{Nom} {Prénom}"));
            QCOMPARE(view.Choices().printName, std::string("{Classe}.pdf"));
            // Closing is one of the moments when the choices are kept; the next window reads them
            // back from the settings, as this one is destroyed with the block.
            window->close();
        }
        {
            auto window = Window();
            QCOMPARE(Child<QLineEdit>(*window, "form")->text(), QString("modèles/diplôme.pdf"));
            QCOMPARE(Child<QLineEdit>(*window, "outputFolder")->text(), QString("sortie"));
            QVERIFY(!Child<QCheckBox>(*window, "merged")->isChecked());
            QCOMPARE(Child<QLineEdit>(*window, "dateText")->text(), QString("le 4 juillet 2025"));
            QVERIFY(Child<QCheckBox>(*window, "editable")->isChecked());
            QCOMPARE(Child<QLineEdit>(*window, "fileNames")->text(), QString("{Classe}/{Nom} {Prénom}"));
            QCOMPARE(Child<QLineEdit>(*window, "printName")->text(), QString("{Classe}.pdf"));
            // The box came back unticked, so the field is greyed although its pattern came back
            // too.
            QVERIFY(!Child<QLineEdit>(*window, "printName")->isEnabled());
            // A run's start keeps them too, even when the window is not closed.
            Child<QLineEdit>(*window, "dateText")->setText("demain");
            const BoxAnswerer answerer;
            // With no rows and no such form the run is refused, and the answerer deals with the
            // box that says so. The choices are kept nonetheless, and this window is not closed
            // before it goes.
            Child<QPushButton>(*window, "generate")->click();
        }
        auto window = Window();
        QCOMPARE(Child<QLineEdit>(*window, "dateText")->text(), QString("demain"));
    }

    // The lists opened last are in « Listes récentes », the last first; the
    // program reopens the last at its start.
    void offersTheRecentListsAndReopensTheLast() {
        WriteFile("a.csv", "Nom;Prénom\nDupont;Marie\n");
        // An "&" in a menu's text marks a mnemonic, so the one in this name has to be doubled to
        // be shown, as the comparison below expects.
        WriteFile("b&c.csv", "Nom;Prénom\nMartin;Paul\n");
        {
            auto window = Window();
            QVERIFY(!Child<QPushButton>(*window, "recentLists")->isEnabled());
            QVERIFY(window->OpenList("a.csv"));
            QVERIFY(window->OpenList("b&c.csv"));
        }
        auto window = Window();
        auto* recent = Child<QPushButton>(*window, "recentLists");
        QVERIFY(recent->isEnabled());
        const QList<QAction*> actions = recent->menu()->actions();
        QCOMPARE(actions.size(), 2);
        const QString folder = Utf8(fs::current_path());
        QCOMPARE(actions[0]->text(), "&1 b&&c.csv — " + folder);
        QCOMPARE(actions[1]->text(), "&2 a.csv — " + folder);
        // Making a window does not open the last list by itself: it takes the call that follows.
        QVERIFY(Names(*window).isEmpty());
        QVERIFY(window->session().ReopenLastList());
        QCOMPARE(Names(*window), QStringList{"Martin|Paul"});
        // Taken from the menu again, as the actions in the list above may be gone. b&c.csv was
        // already first, so reopening it changed no place and a.csv is still at 1.
        recent->menu()->actions()[1]->trigger();  // the menu was made anew
        QTRY_COMPARE(Names(*window), QStringList{"Dupont|Marie"});
        // The list just opened moves to the head and takes the digit 1.
        QCOMPARE(recent->menu()->actions().first()->text(), "&1 a.csv — " + folder);
    }

    // The print file's name is asked only while one is made, its label
    // greyed with it; the choices shown set it as the box does.
    void printNameFollowsTheMergedBox() {
        auto window = Window();
        auto* merged = Child<QCheckBox>(*window, "merged");
        auto* printName = Child<QLineEdit>(*window, "printName");
        const QLabel* label = LabelOf(*window, printName);
        QVERIFY(label != nullptr);
        QVERIFY(merged->isChecked() && printName->isEnabled() && label->isEnabled());
        merged->click();
        // A label is greyed apart from its field, so both are looked at; a disabled field also no
        // longer takes the focus from the label's letter.
        QVERIFY(!printName->isEnabled() && !label->isEnabled());
        // Alt+I goes nowhere then.
        Child<QLineEdit>(*window, "fileNames")->setFocus();
        QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(*window, "fileNames"));
        merged->click();
        QVERIFY(printName->isEnabled() && label->isEnabled());
        tamsel::ListWindowView& view = *window;
        tamsel::ListSettings choices;
        choices.merged = false;
        choices.printName = "{Classe}.pdf";
        // Sets the choices without a click on the box, so the field must follow the box's state
        // and not just its clicks.
        view.ShowChoices(choices);
        QCOMPARE(printName->text(), QString("{Classe}.pdf"));
        QVERIFY(!printName->isEnabled());
    }

    void escapeClosesWhenIdleAndClosingAsksDuringARun() {
        auto idle = Window();
        // Nothing is running, so the window closes without a question, and no answerer is set up
        // for one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!idle->isVisible());

        std::atomic<bool> slowFillStarted{false};
        fake_->interruptAt = "Dupont Marie";
        fake_->interrupt = &slowFillStarted;
        auto busy = Window(1);
        Paste(*busy, "Dupont\tMarie\n");
        PressKey(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(slowFillStarted.load());
        BoxAnswerer answerer(QMessageBox::No);
        // `close()` gives false when the window refuses its closing event, which "Non" makes it
        // do; the run goes on.
        QVERIFY(!busy->close());
        QVERIFY(busy->isVisible());
        QVERIFY(busy->session().running());
        answerer.answer = QMessageBox::Yes;
        QVERIFY(busy->close());
        QCOMPARE(answerer.questions.size(), 2);
        // The window closes at once, while the run may need a moment more to stop; the object
        // stays alive until it has.
        QTRY_VERIFY(!busy->session().running());
        QVERIFY(FilesIn((fs::current_path() / "Diplômes").string()).empty());
    }

    // The first row's certificate, filled by the real pdftk, drawn in a dialog.
    void previewsTheFirstCertificate() {
        // `init()` has already written a bare header under this name, so the copy must be allowed
        // to overwrite it.
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
        const std::string launcher = TAMSEL_LAUNCHER_DIR "/pdftk.exe";
        tamsel::ListSessionServices services;
        services.runTool = tamsel::FormFillerRunner();
        // Gives the launcher whatever program is asked for, so the case does not depend on what
        // the machine has installed.
        services.findProgram = [launcher](const std::string&) { return launcher; };
        services.openDocument = [this](const std::string& file) { opened_ << QString::fromStdString(file); };
        ListWindow window(services);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Paste(window, "Dupont\tMarie\nMartin\tPaul\n");
        Child<QPushButton>(window, "preview")->click();
        // A whole minute, as a real program has to start and fill the form before the dialog
        // appears.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QDialog*>("previewDialog") != nullptr, 60000);
        auto* dialog = window.findChild<QDialog*>("previewDialog");
        QCOMPARE(dialog->windowTitle(), QString("Aperçu — Dupont Marie"));
        const QImage picture = dialog->findChild<QLabel*>("picture")->pixmap().toImage();
        QVERIFY(picture.width() > 200 && picture.height() > 200);
        // Something was drawn: not all of it is the page's background.
        const QRgb corner = picture.pixel(0, 0);
        int other = 0;
        for (int y = 0; y < picture.height(); y += 4) {
            // Every fourth pixel each way, one in sixteen. A picture just over 200 by 200 gives 51
            // × 51 = 2601 samples, of which more than 100 must differ, so that a speck is not
            // taken for a page.
            for (int x = 0; x < picture.width(); x += 4) other += picture.pixel(x, y) != corner;
        }
        QVERIFY(other > 100);
        QVERIFY(dialog->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-apercu.png"));
        // What can be drawn stays in the dialog; the desktop's viewer is for the rest, as
        // `previewOpensWhatItCannotDraw` has it.
        QVERIFY(opened_.isEmpty());
        // Nothing made where the certificates go; the rows wait still.
        QVERIFY(!fs::exists("Diplômes"));
        QCOMPARE(Cell(window, 0, kStatus), QString());
        dialog->close();
    }

    // Nothing to print before a run made a print file; a printer that takes
    // nothing is told.
    void printsOnlyAPrintFileAndTellsWhyNot() {
        printerProblem_ = "aucune imprimante par défaut ne les a pris";
        auto window = Window();
        QVERIFY(!Child<QPushButton>(*window, "print")->isEnabled());
        Paste(*window, "Dupont\tMarie\nMartin\tPaul\n");
        Child<QPushButton>(*window, "generate")->click();
        // The button waits for the run's print file, so its being enabled also tells that the run
        // has got that far.
        QTRY_VERIFY(Child<QPushButton>(*window, "print")->isEnabled());
        const BoxAnswerer answerer;
        Child<QPushButton>(*window, "print")->click();
        QTRY_COMPARE(answerer.reports,
                     QStringList{"Rien n’a été imprimé : aucune imprimante par défaut ne les a pris."});
    }

    // F1 and « Aide » open the guide made with the programs.
    void opensTheGuideOnF1() {
        auto window = Window();
        QTest::keyClick(window.get(), Qt::Key_F1);
        QTRY_COMPARE(opened_.size(), 1);
        // The guide is opened by a path on this machine, and a real file must be there.
        QVERIFY2(opened_[0].endsWith("/guide.html") && fs::exists(opened_[0].toStdString()), qPrintable(opened_[0]));
        Child<QPushButton>(*window, "guide")->click();
        QCOMPARE(opened_.size(), 2);
    }

    // An empty window offers the example list, and no longer once it has rows.
    void offersTheExampleWhileEmpty() {
        // Before the window is made, as `Window()` hands it over once, with the other services.
        example_ = TAMSEL_EXAMPLE_LIST;
        auto window = Window();
        auto* example = Child<QPushButton>(*window, "example");
        QVERIFY(example->isVisible());
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-vide.png"));
        const QSize roomy = window->size();
        // Only for the picture at the smallest size; the former size is put back before the keys
        // are tried.
        window->resize(window->minimumSizeHint());
        QVERIFY(window->grab().save(TAMSEL_SCREENSHOT_DIR "/liste-vide-petite.png"));
        window->resize(roomy);
        QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(Names(*window).size(), 6);
        QCOMPARE(Names(*window).front(), QString("Dupont|Élodie"));
        QVERIFY(!example->isVisible());
        // Concerns the next window only: without an example list the button stays hidden, even in
        // an empty one.
        example_.reset();
        auto withoutExample = Window();
        QVERIFY(!Child<QPushButton>(*withoutExample, "example")->isVisible());
    }

    // « Vérifier un diplôme… » says the verdict on the file chosen, and
    // « Ouvrir le registre » opens the output folder's register.
    void verifiesACertificateAndOpensTheRegister() {
        // The default output folder, since no list is open and the field is left empty: both
        // buttons look there.
        const fs::path folder = fs::current_path() / "Diplômes";
        fs::create_directory(folder);
        const std::string made = "%PDF-1.4\nBT (2027-0001) Tj ET";
        WriteFile(folder / "Dupont Jean.pdf", made);
        // The register's row carries the hash of the very bytes written above, so the file matches
        // it. The number and the name in the answer are those of that row.
        WriteFile(folder / "registre.csv",
                  tamsel::RegisterText({{"2027-0001", "", "Dupont", "Jean", "", "", "Dupont Jean.pdf",
                                         tamsel::Sha256Hex(made), "2027-01-04T10:00:00", tamsel::kMadeState}}));
        auto window = Window();
        {
            BoxAnswerer answerer;
            answerer.file = Utf8(folder / "Dupont Jean.pdf");
            Child<QPushButton>(*window, "verify")->click();
            QTRY_COMPARE(answerer.reports.size(), 1);
            QVERIFY2(answerer.reports[0].contains("Dupont Jean.pdf » : authentique — c’est le diplôme n° 2027-0001 de "
                                                  "Dupont Jean"),
                     qPrintable(answerer.reports[0]));
        }
        Child<QPushButton>(*window, "openRegister")->click();
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_[0], Utf8(folder / "registre.csv"));
    }

    // What the form filler made that cannot be drawn goes to the desktop's viewer.
    void previewOpensWhatItCannotDraw() {
        auto window = Window();
        Paste(*window, "Dupont\tMarie\n");
        Child<QPushButton>(*window, "preview")->click();
        // The preview goes through the session as a run does, so its end is waited for before
        // looking at what was opened.
        QTRY_VERIFY(!window->session().running());
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_[0].endsWith("/Dupont Marie.pdf"));
        QCOMPARE(QString::fromStdString(ReadFile(opened_[0].toStdString())), QString("Dupont Marie|flattened"));
    }

private:
    std::unique_ptr<ListWindow> Window(unsigned jobs = 4, tamsel::ToolRunner runner = nullptr) {
        tamsel::ListSessionServices services;
        services.runTool = runner ? std::move(runner) : fake_->Runner();
        // Finds any program under its own name, so the cases run on a machine without pdftk.
        services.findProgram = [](const std::string& name) { return std::optional<std::string>(name); };
        // Notes the file instead of opening it. This function and the next keep `this`, which
        // outlives the windows of the cases.
        services.openDocument = [this](const std::string& file) { opened_ << QString::fromStdString(file); };
        services.print = [this](const std::vector<std::string>& files) {
            for (const std::string& file : files) printed_ << QString::fromStdString(file);
            // An empty problem means the printer took the files; a case sets `printerProblem_`
            // before it prints to have them refused.
            return tamsel::platform::PrintOutcome{printerProblem_.empty(), "Salle 12", printerProblem_};
        };
        services.exampleList = example_;
        services.jobs = jobs;
        auto window = std::make_unique<ListWindow>(services);
        window->show();
        // Focus and shortcuts need an active window. A failed wait only warns, so that a case that
        // needs neither can still pass.
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("the list window did not become active");
        return window;
    }

    // Lasts as long as the test object, unlike the scratch folder that each case gets anew; the
    // temporary folder is removed with it.
    QTemporaryDir settingsFolder_;
    std::unique_ptr<tamsel::test::ScratchDirectory> scratch_;
    std::unique_ptr<FakeFormFiller> fake_;
    // The files the window asked to open, in order. Emptied before each case, so a case can
    // compare the whole list.
    QStringList opened_;
    QStringList printed_;
    std::string printerProblem_;
    // Without a value the window has no example to offer and hides its button.
    std::optional<std::string> example_;
};

// Makes a `main` with a QApplication, which widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(ListWindowTest)
#include "list_window_test.moc"
