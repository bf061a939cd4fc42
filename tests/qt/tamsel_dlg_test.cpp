// The Linux dialog under the offscreen platform: texts, keys, focus, the
// messages it shows and how it ends.

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "generation/form_data.h"
#include "tests/pasted_lines.h"
#include "tests/qt/qt_test_support.h"
#include "tests/recording_job.h"
#include "ui/qt/french.h"
#include "ui/qt/report_box.h"
#include "ui/qt/tamsel_dlg.h"

namespace {

// What one box showed, copied out while it was open, because the box is closed by the time a test
// checks these values.
struct SeenMessage {
    QString caption;
    QString text;  // as shown: the label's or the text area's
    bool warningIcon;
    bool scrolls;  // in a read-only text area that wraps every line
    bool fitsTheScreen;
    int buttons;
    QString copied;  // the clipboard after Ctrl+C
};

// A pixmap does not tell which icon it came from, so the style's warning icon is drawn again at
// the size shown and the two are compared pixel by pixel. Without a label named "icon" the result
// is false.
bool HasWarningIcon(QDialog& box) {
    const auto* icon = box.findChild<QLabel*>(QStringLiteral("icon"));
    if (icon == nullptr) return false;
    const QImage expected =
        box.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon->pixmap().size()).toImage();
    return icon->pixmap().toImage() == expected;
}

// Answers every report box that opens with OK, noting what it showed and
// what Ctrl+C copied from the widget that has the focus.
class MessageAnswerer {
public:
    // The timer fires in the event loop that runs while a modal box is open, so the box is read
    // and closed before the key press that opened it returns. The answerer must therefore exist
    // before that key press.
    MessageAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = dynamic_cast<ReportBox*>(QApplication::activeModalWidget());
            // A box can be modal before its window is active; until then the focus widget is not
            // one of its own and the Ctrl+C below would miss it. Returning leaves the box to the
            // next tick, 5 ms later.
            if (box == nullptr || !box->isActiveWindow()) return;
            SeenMessage message;
            message.caption = box->windowTitle();
            const auto* area = box->findChild<QPlainTextEdit*>();
            // Wrapping anywhere matters for a long line without a space, which would otherwise run
            // out of sight to the right.
            message.scrolls = area != nullptr && area->isReadOnly() &&
                              area->lineWrapMode() == QPlainTextEdit::WidgetWidth &&
                              area->wordWrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
            // Without a text area the box should hold two labels, the icon and then the text. Any
            // other count gives an empty text, which matches none of the expected ones.
            const auto labels = box->findChildren<QLabel*>();
            // The raw text: toPlainText() turns no-break spaces into spaces.
            message.text = area != nullptr      ? area->document()->toRawText().replace(QChar::ParagraphSeparator, '\n')
                           : labels.size() == 2 ? labels[1]->text()
                                                : QString();
            message.warningIcon = HasWarningIcon(*box);
            message.fitsTheScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
            message.buttons = static_cast<int>(box->findChild<QDialogButtonBox*>()->buttons().size());
            // Cleared first, so that a Ctrl+C that copies nothing leaves an empty text here and
            // not that of an earlier box.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            message.copied = QGuiApplication::clipboard()->text();
            seen.push_back(message);
            // The click comes last because it closes the box, and everything above reads from it.
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        timer_.start(5);
    }
    std::vector<SeenMessage> seen;

private:
    // The connection belongs to this timer, so it ends with the answerer and the captured `this`
    // is not used afterwards.
    QTimer timer_;
};

using tamsel::test::Child;
using tamsel::test::PressKey;
using tamsel::test::RecordingJob;
using tamsel::test::Type;

}  // namespace

// Qt Test calls each private slot as a test, once for each row when a slot of the same name ending
// in _data supplies rows. init() and cleanup() run around every such call, so a row starts with a
// new dialog and an empty record of runs.
class TamselDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseFrenchForQtTexts(*qApp); }

    void init() {
        // The function from AsJob() holds a plain pointer to the job, so the job is made before
        // the dialog and has to outlive it.
        job_ = std::make_unique<RecordingJob>();
        dialog_ = std::make_unique<CTamselDlg>(nullptr, job_->AsJob());
        dialog_->show();
        // Focus belongs to the active window: before this, QApplication::focusWidget() could be
        // null and PressKey would have no target.
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    }
    void cleanup() { dialog_.reset(); }

    void showsTheTemplateTexts() {
        QCOMPARE(dialog_->windowTitle(), QString("Génération automatique de PDF"));
        QStringList labels;
        for (const QLabel* label : dialog_->findChildren<QLabel*>()) labels << label->text();
        QCOMPARE(labels, (QStringList{"Nom :", "Prénom :"}));
        QCOMPARE(Child<QPushButton>(*dialog_, "IDOK")->text(), QString("Générer le PDF"));
        QCOMPARE(Child<QPushButton>(*dialog_, "IDCANCEL")->text(), QString("Quitter"));
        QVERIFY(Child<QLineEdit>(*dialog_, "IDC_NOM")->text().isEmpty());
        QVERIFY(Child<QLineEdit>(*dialog_, "IDC_PRENOM")->text().isEmpty());
    }

    void isFixedWithoutMinimiseOrMaximise() {
        // Equal minimum and maximum sizes are what keeps a user from resizing the window.
        QCOMPARE(dialog_->minimumSize(), dialog_->maximumSize());
        QVERIFY(!(dialog_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!dialog_->windowIcon().isNull());
    }

    void buttonsSitBelowTheFieldsGenerateOnTheLeft() {
        const QRect generate = Child<QPushButton>(*dialog_, "IDOK")->geometry();
        const QRect quit = Child<QPushButton>(*dialog_, "IDCANCEL")->geometry();
        const QRect family = Child<QLineEdit>(*dialog_, "IDC_NOM")->geometry();
        const QRect first = Child<QLineEdit>(*dialog_, "IDC_PRENOM")->geometry();
        QCOMPARE(family.left(), first.left());
        // QRect's bottom() and right() are the last row and column inside the rectangle, so a
        // strict "less than" already means no overlap: a field at top 0 with height 20 has its
        // bottom at 19.
        QVERIFY(family.bottom() < first.top());
        QVERIFY(first.bottom() < generate.top());
        QCOMPARE(generate.top(), quit.top());
        QVERIFY(generate.right() < quit.left());
        // The united rectangle runs from the upper field to the Quitter button, so it spans every
        // row of controls at once.
        QVERIFY(dialog_->rect().contains(family.united(quit)));
    }

    void focusStartsOnGenerateAndTabsInTemplateOrder() {
        auto* generate = Child<QPushButton>(*dialog_, "IDOK");
        QCOMPARE(QApplication::focusWidget(), generate);
        QVERIFY(generate->isDefault());
        // The focus is on IDOK at the start, so the list begins with the control after it and ends
        // with IDOK again, which also checks that Tab wraps round.
        const std::vector<QWidget*> order = {Child<QPushButton>(*dialog_, "IDCANCEL"),
                                             Child<QLineEdit>(*dialog_, "IDC_NOM"),
                                             Child<QLineEdit>(*dialog_, "IDC_PRENOM"), generate};
        for (QWidget* expected : order) {
            PressKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
    }

    void enterInEitherFieldGeneratesWithTheTypedTexts_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("family name") << "IDC_NOM";
        QTest::newRow("first name") << "IDC_PRENOM";
    }
    void enterInEitherFieldGeneratesWithTheTypedTexts() {
        QFETCH(QString, field);
        // Type sends one QChar per key event, which suits these texts because each of their
        // characters fits in a single UTF-16 unit. The job is expected to receive them as UTF-8.
        Type(Child<QLineEdit>(*dialog_, "IDC_NOM"), "Wałęsa-Dupré");
        Type(Child<QLineEdit>(*dialog_, "IDC_PRENOM"), "Łukasz Ηλίας 太郎");
        QTest::keyClick(dialog_->findChild<QLineEdit*>(field), Qt::Key_Return);
        QCOMPARE(job_->runs.size(), 1u);
        QCOMPARE(job_->runs[0].first, std::string("Wałęsa-Dupré"));
        QCOMPARE(job_->runs[0].second, std::string("Łukasz Ηλίας 太郎"));
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QVERIFY(!dialog_->isVisible());
    }

    void enterOnGenerateRightAwayGeneratesWithEmptyTexts() {
        PressKey(Qt::Key_Return);
        QCOMPARE(job_->runs.size(), 1u);
        QCOMPARE(job_->runs[0], std::make_pair(std::string(), std::string()));
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    }

    void aLongNameReachesTheJobWhole() {
        // Each é takes two bytes in UTF-8, so 5000 characters reach the job as 10 000 bytes; they
        // are converted back before the comparison.
        const QString name(5000, QChar(u'é'));
        Type(Child<QLineEdit>(*dialog_, "IDC_NOM"), name.left(40));
        Child<QLineEdit>(*dialog_, "IDC_NOM")->setText(name);  // as pasted
        // Key_Enter is the keypad's key, where the other tests press Key_Return.
        QTest::keyClick(Child<QLineEdit>(*dialog_, "IDC_NOM"), Qt::Key_Enter);
        // at() throws when the job never ran, where [] would read past the end of an empty vector.
        QCOMPARE(QString::fromStdString(job_->runs.at(0).first), name);
    }

    // As the Windows edit: the first line of a pasted text, however it is pasted.
    void aPasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("way");
        const char* ways[] = {"Ctrl+V", "Shift+Insert", "the context menu's paste"};
        for (const tamsel::test::PastedLine& line : tamsel::test::PastedLines()) {
            // Every pasted text is tried in all three ways, and the number stored in the row picks
            // the case in the test's switch.
            for (int way = 0; way < 3; ++way) {
                QTest::addRow("%s, %s", line.label, ways[way])
                    << QString::fromUtf8(line.pasted) << QString::fromUtf8(line.kept) << way;
            }
        }
    }
    void aPasteKeepsTheFirstLine() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, way);
        auto* field = Child<QLineEdit>(*dialog_, "IDC_NOM");
        field->setFocus();
        // The cursor goes between "Du" and "ont", so a paste lands in the middle and must leave
        // the text on both sides. `kept` is the whole field afterwards, not just the pasted part.
        Type(field, "Duont");
        field->setCursorPosition(2);
        QGuiApplication::clipboard()->setText(pasted);
        switch (way) {
            case 0: QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); break;
            case 1: QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier); break;
            case 2: field->paste(); break;  // what the context menu's action calls
        }
        QCOMPARE(field->text(), kept);
        // The three letters of "ont" stay to the right of the cursor. If the field became
        // "Dupont", 6 characters, the cursor would be at 3, and the "!" typed next would give
        // "Dup!ont".
        QCOMPARE(field->cursorPosition(), kept.size() - 3);
        Type(field, "!");
        QCOMPARE(field->text(), kept.left(kept.size() - 3) + "!ont");
    }

    void aDroppedTextKeepsItsFirstLineToo() {
        auto* field = Child<QLineEdit>(*dialog_, "IDC_PRENOM");
        // The events keep only a pointer to this data, so it has to live until the drop has been
        // handled.
        QMimeData dropped;
        dropped.setText("Marie\r\nClaire");
        const QPoint where = field->rect().center();
        // A drop is played as the window system would deliver it: enter, move, then drop, all at
        // the same point of the field.
        QDragEnterEvent enter(where, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDragMoveEvent move(where, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(QPointF(where), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        QCOMPARE(field->text(), QString("Marie"));
    }

    void everyOtherWayOutQuitsWithoutGenerating_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Escape") << 0;
        QTest::newRow("close request") << 1;
        QTest::newRow("Quitter clicked") << 2;
        QTest::newRow("Enter on Quitter") << 3;
        QTest::newRow("Space on Quitter") << 4;
    }
    void everyOtherWayOutQuitsWithoutGenerating() {
        QFETCH(int, way);
        auto* quit = Child<QPushButton>(*dialog_, "IDCANCEL");
        // A name is typed first, to show that leaving drops it even when there is something to
        // generate from.
        Type(Child<QLineEdit>(*dialog_, "IDC_NOM"), "Dupont");
        switch (way) {
            case 0: QTest::keyClick(Child<QLineEdit>(*dialog_, "IDC_NOM"), Qt::Key_Escape); break;
            case 1: dialog_->close(); break;
            case 2: QTest::mouseClick(quit, Qt::LeftButton); break;
            case 3:
                // With the focus on Quitter, Return must press that button and not the dialog's
                // default one, which is Generate.
                quit->setFocus();
                QTest::keyClick(quit, Qt::Key_Return);
                break;
            case 4:
                quit->setFocus();
                QTest::keyClick(quit, Qt::Key_Space);
                break;
        }
        QVERIFY(job_->runs.empty());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QVERIFY(!dialog_->isVisible());
    }

    void aWriteFailureIsReportedAndTheDialogStaysOpen() {
        // The recording job notes the run before it calls `then`, so this failed attempt counts
        // too, and the second one below brings the total to 2.
        job_->then = [](tamsel::DialogWindow&) {
            throw tamsel::FormDataError("tempFDF.fdf",
                                        "accès refusé (fichier en lecture seule ou droits insuffisants)");
        };
        MessageAnswerer answerer;
        PressKey(Qt::Key_Return);
        QCOMPARE(answerer.seen.size(), 1u);
        // The exception carries only the file's name and the reason; the sentence around them and
        // its full stop are added on the way to the box.
        QCOMPARE(answerer.seen[0].text, QString("Impossible d’écrire le fichier « tempFDF.fdf » : "
                                                "accès refusé (fichier en lecture seule ou droits insuffisants)."));
        QVERIFY(dialog_->isVisible());

        // Replacing `then` takes effect at once, although the dialog already has its job, because
        // that job looks `then` up through the RecordingJob at each run.
        job_->then = [](tamsel::DialogWindow& window) { window.EndWithOk(); };
        QTest::keyClick(Child<QPushButton>(*dialog_, "IDOK"), Qt::Key_Return);
        QCOMPARE(job_->runs.size(), 2u);
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    }

    void reportsAreWarningsWithOneOkAndTheProgramsNameAsCaption_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("UTF-8") << QByteArray("Erreur lors de la génération automatique du PDF")
                               << "Erreur lors de la génération automatique du PDF" << false;
        // 0xE9 followed by "s" is not valid UTF-8, so these bytes have to be read as Windows-1252,
        // where 0xE9 is é and 0x92 is the curly apostrophe.
        QTest::newRow("Windows-1252") << QByteArray("Fichier introuvable : r\xE9sum\xE9\x92s.pdf")
                                      << "Fichier introuvable : résumé’s.pdf" << false;
        QTest::newRow("markup stays text") << QByteArray("<b>Error</b> &amp;") << "<b>Error</b> &amp;" << false;
        QByteArray lines;
        // Lines here have at most 11 bytes, so stopping at 65 524 or more cannot pass the 65 536
        // limit: the last one brings the total to 65 528.
        for (int i = 0; lines.size() < 64 * 1024 - 12; ++i) lines += "ligne " + QByteArray::number(i) + "\n";
        QTest::newRow("64 KiB of lines, whole") << lines << QString::fromUtf8(lines) << true;
        const QByteArray longLine(64 * 1024, 'x');
        QTest::newRow("64 KiB on one line, whole") << longLine << QString::fromUtf8(longLine) << true;
        // The first 65 536 of the 1 000 000 bytes are shown, which leaves 934 464 for the notice.
        // Its no-break space is compared as well.
        QTest::newRow("1 MB on one line, its beginning")
            << QByteArray(1000000, 'y')
            << QString(64 * 1024, u'y') +
                   "\n\n[…] Texte trop long : les 934\u00A0464 octets suivants ne sont pas "
                   "affichés."
            << true;
    }
    void reportsAreWarningsWithOneOkAndTheProgramsNameAsCaption() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, scrolls);
        // `bytes` is captured by reference, which holds because `then` runs only within the key
        // press below. It does not end the dialog; cleanup() destroys it.
        job_->then = [&bytes](tamsel::DialogWindow& window) { window.ShowMessage(bytes.toStdString()); };
        MessageAnswerer answerer;
        PressKey(Qt::Key_Return);
        QCOMPARE(answerer.seen.size(), 1u);
        const SeenMessage& seen = answerer.seen[0];
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.copied, shown);
        QCOMPARE(seen.caption, QString("tamsel_qt_tests"));
        QVERIFY(seen.warningIcon);
        QCOMPARE(seen.buttons, 1);
        QCOMPARE(seen.scrolls, scrolls);
        QVERIFY(seen.fitsTheScreen);
    }

    void ctrlCInTheTextAreaCopiesTheWholeTextNotTheSelection() {
        const QString report = QString("Erreur à la ligne 1\n").repeated(40);
        // Shown with show(), which returns at once, so the test itself drives the box and needs no
        // answerer.
        ReportBox box(dialog_.get(), report);
        box.show();
        auto* area = box.findChild<QPlainTextEdit*>();
        area->setFocus();
        // Selects the first word. A text area's usual Ctrl+C would copy that word alone, so the
        // comparison below tells the two behaviours apart.
        area->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QVERIFY(area->textCursor().hasSelection());
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), report);
    }

    void qtsOwnTextsAreFrench() {
        auto* field = Child<QLineEdit>(*dialog_, "IDC_NOM");
        QStringList texts;
        // Queued before the menu is requested, so that it runs on a later turn of the event loop,
        // once the menu is up. QTRY_VERIFY below keeps that loop turning until the texts have
        // arrived.
        QTimer::singleShot(0, [&texts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (const QAction* action : menu->actions()) {
                // An entry's text can hold a shortcut after a tab and an ampersand before its
                // access key: "&Copier\tCtrl+C" becomes "Copier".
                if (!action->isSeparator()) texts << action->text().section('\t', 0, 0).remove('&');
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        QTRY_VERIFY(!texts.isEmpty());
        QCOMPARE(texts,
                 (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"}));
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text().remove('&'),
                 QString("Annuler"));
    }

    void f1GoesToTheApplicationsHelpAndChangesNothing() {
        // Notes each command and then passes it on to the base class, so the real handling still
        // takes place.
        struct RecordingApplication : CAppCommands {
            bool OnCmdMsg(unsigned commandId) override {
                commands.push_back(commandId);
                return CAppCommands::OnCmdMsg(commandId);
            }
            std::vector<unsigned> commands;
        } application;
        CTamselDlg dialog(&application, job_->AsJob());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        PressKey(Qt::Key_F1);
        QTest::keyClick(dialog.findChild<QLineEdit*>("IDC_NOM"), Qt::Key_F1);
        QCOMPARE(application.commands, (std::vector<unsigned>{ID_HELP, ID_HELP}));
        // The qualified call goes straight to the base class, past the override that records.
        QVERIFY(application.CAppCommands::OnCmdMsg(ID_HELP));
        QVERIFY(!application.CAppCommands::OnCmdMsg(1));  // IDOK is the dialog's own
        QVERIFY(job_->runs.empty());
        QVERIFY(dialog.isVisible());
    }

    // The dialog's own job checks the form's fonts: a name it cannot print
    // is told, nothing is made, and the dialog stays open.
    void aNameTheFormCannotPrintIsToldAndTheDialogStaysOpen() {
        namespace fs = std::filesystem;
        const fs::path here = fs::current_path();
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        const fs::path work =
            fs::temp_directory_path() / ("tamsel-qt-" + std::to_string(QCoreApplication::applicationPid()));
        fs::create_directories(work);
        fs::copy_file(TAMSEL_TEMPLATE, work / "diplome.pdf", fs::copy_options::overwrite_existing);
        {
            std::ofstream tool(work / "pdftk.exe");  // found, never run: the form is read by the program
        }
        // A file made by ofstream has no execute permission, which this adds so that it can pass
        // for a program.
        fs::permissions(work / "pdftk.exe", fs::perms::owner_all);
        fs::current_path(work);
        // Built without a job argument, unlike the dialog from init(), so its own job runs.
        CTamselDlg dialog;
        dialog.show();
        Type(Child<QLineEdit>(dialog, "IDC_NOM"), "李");
        Type(Child<QLineEdit>(dialog, "IDC_PRENOM"), "小龍");
        MessageAnswerer answerer;
        QTest::keyClick(Child<QLineEdit>(dialog, "IDC_PRENOM"), Qt::Key_Return);
        // The results are kept, and the working directory restored, before any check: a failing
        // QCOMPARE or QVERIFY returns at once and would leave later tests in this folder.
        // "output.pdf" is a relative name, so it is looked up before the move back.
        const bool open = dialog.isVisible();
        const bool made = fs::exists("output.pdf");
        fs::current_path(here);
        fs::remove_all(work);
        QCOMPARE(answerer.seen.size(), 1u);
        // The characters are listed one by one, the family name's before the first name's.
        QCOMPARE(answerer.seen[0].text, QString("Le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »."));
        QVERIFY(open);
        QVERIFY(!made);
    }

    void screenshot() {
        Child<QLineEdit>(*dialog_, "IDC_NOM")->setText("Dupont-Châtelain");
        Child<QLineEdit>(*dialog_, "IDC_PRENOM")->setText("Hélène");
        // save() returns false when the file cannot be written, so a missing target folder fails
        // the test.
        QVERIFY(dialog_->grab().save(TAMSEL_SCREENSHOT_DIR "/tamsel-dialog.png"));
    }

private:
    // Declared before the dialog, hence destroyed after it, since the dialog's job points here.
    std::unique_ptr<RecordingJob> job_;
    std::unique_ptr<CTamselDlg> dialog_;
};

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included after it, as below.
QTEST_MAIN(TamselDialogTest)
#include "tamsel_dlg_test.moc"
