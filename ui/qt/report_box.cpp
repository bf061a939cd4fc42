/*
 * Builds and runs a modal box for a report text. The constructor picks one of two layouts by the
 * text's UTF-8 form: a label in a box of fixed size, or a scrolling area sized from its font and
 * the screen. Both the key handler and the event filter answer the copy shortcut from m_text, so
 * the result doesn't depend on focus or selection.
 */
#include "ui/qt/report_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "generation/message_text.h"
#include "ui/qt/tamsel_dlg.h"

namespace {

// The type is tested first because the cast holds only for key events.
bool IsCopy(QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
}

}  // namespace

ReportBox::ReportBox(QWidget* parent, const QString& text, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_text(text) {
    setWindowTitle(caption.isEmpty() ? ApplicationCaption() : caption);
    auto* layout = new QGridLayout(this);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);

    const std::string utf8 = text.toStdString();
    if (tamsel::FitsPlainMessageBox(utf8)) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);  // the tool's text is never read as markup
        label->setText(text);
        layout->addWidget(label, 0, 1);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        auto* area = new QPlainTextEdit(this);
        area->setReadOnly(true);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // A long path without spaces is broken inside the word instead of running off the side.
        area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        area->setPlainText(text);
        // With focus in the area, key presses reach it before the dialog's keyPressEvent, hence
        // the filter.
        area->installEventFilter(this);
        layout->addWidget(area, 0, 1);
        // A hundred columns by thirty lines, or less where the screen is smaller.
        const QFontMetrics metrics(area->font());
        const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        // With 7-pixel characters and a 32-pixel icon the width is 700 + 96 = 796; a screen 800
        // wide caps it at 720.
        resize(std::min(metrics.averageCharWidth() * 100 + iconSize * 3, available.width() * 9 / 10),
               std::min(metrics.lineSpacing() * 30, available.height() * 8 / 10));
        setMaximumSize(available.size());
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Focus starts on OK, not in the text area, so Enter or Space closes the box at once.
    ok->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 1, 0, 1, 2);
}

void ReportBox::keyPressEvent(QKeyEvent* event) {
    // Other keys go to QDialog, which keeps Escape and Enter working.
    if (!IsCopy(event)) return QDialog::keyPressEvent(event);
    QGuiApplication::clipboard()->setText(m_text);
}

// The text area would copy its selection only.
bool ReportBox::eventFilter(QObject* watched, QEvent* event) {
    if (!IsCopy(event)) return QDialog::eventFilter(watched, event);
    QGuiApplication::clipboard()->setText(m_text);
    // True ends the event here; passed on, the area would copy its selection over the full text.
    return true;
}

void ShowReport(QWidget* parent, const std::string& utf8, const QString& caption) {
    // The box lives on the stack as a child of `parent`, so `parent` must not be deleted before
    // exec returns.
    ReportBox box(parent, QString::fromStdString(utf8), caption);
    box.exec();
}
