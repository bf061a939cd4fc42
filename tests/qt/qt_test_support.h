#pragma once

// What the tests of both Linux windows use to drive them as a user would.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "ui/qt/report_box.h"

namespace tamsel::test {

// The child of `window` named `name`.
template <typename T>
T* Child(const QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Types `text` into `widget` one character at a time, as a keyboard would.
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A key to the widget that has the focus.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Answers every box the window opens: a question with `answer`, a report
// with OK, a file chooser with `file`, an input box with `text`; notes what
// each said.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answerWith = QMessageBox::No) : answer(answerWith) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                questions << question->text();
                titles << question->windowTitle();
                for (const QAbstractButton* button : question->buttons()) answers << button->text();
                question->button(answer)->click();
            } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                offered << chooser->selectedFiles().value(0);
                // Typed into its name field, as a user does: selectFile leaves
                // the field as it is once the field has the focus.
                if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit")) {
                    name->setText(file);
                } else {
                    chooser->selectFile(file);
                }
                static_cast<QDialog*>(chooser)->accept();  // as its Open button does
            } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                choices << input->comboBoxItems();
                input->setTextValue(text);
                input->accept();
            } else if (auto* report = dynamic_cast<ReportBox*>(modal)) {
                reports << report->text();
                titles << report->windowTitle();
                report->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }
        });
        timer_.start(5);
    }
    QMessageBox::StandardButton answer;
    QString file;
    QStringList offered;         // what each file chooser offered first
    QString text;                // typed in an input box
    QList<QStringList> choices;  // what each input box offered
    QStringList questions;
    QStringList answers;  // the buttons' texts
    QStringList reports;
    QStringList titles;  // of the questions and the reports, in order

private:
    QTimer timer_;
};

}  // namespace tamsel::test
