#pragma once

#include <QDialog>
#include <QString>
#include <string>

// A report of the program or of its form filler: the warning icon, the text
// and one OK button, with `caption` as caption, the executable's name when it
// is empty. A few short lines
// are shown as a label; anything longer in a read-only text area that wraps
// every line and scrolls, in a box that fits the screen. Ctrl+C copies the
// whole text, as Windows message boxes do.
class ReportBox : public QDialog {
public:
    ReportBox(QWidget* parent, const QString& text, const QString& caption = {});

    const QString& text() const { return m_text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;
};

// Shows a report (a tamsel::ReportText) modally over `parent` and returns
// once the user has closed it.
void ShowReport(QWidget* parent, const std::string& utf8, const QString& caption = {});
