#include "ui/qt/few_lines_text.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <algorithm>

FewLinesText::FewLinesText(QWidget* parent, const char* name, int maxLines, QPalette::ColorRole color)
    : QWidget(parent), m_maxLines(maxLines), m_color(color) {
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    FitHeight();
}

void FewLinesText::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    Rewrap();
    FitHeight();
}

FewLinesText::Wrapped FewLinesText::Wrap(int width) const {
    Wrapped wrapped;
    if (m_text.isEmpty() || width <= 0) return wrapped;
    // The layout breaks lines at the line separator, not at "\n"; a line
    // never starts or ends inside « », as French sets them.
    QString text = m_text;
    text.replace(u'\n', QChar::LineSeparator)
        .replace(QStringLiteral("« "), QStringLiteral("«\u00A0"))
        .replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (wrapped.lines.size() + 1 == m_maxLines) {
            // The rest of the text on the last line: whole when it fits.
            const QString rest = text.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            wrapped.lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            wrapped.cut = wrapped.lines.last() != rest;
            break;
        }
        wrapped.lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return wrapped;
}

QSize FewLinesText::sizeHint() const { return {20 * fontMetrics().averageCharWidth(), minimumHeight()}; }

QSize FewLinesText::minimumSizeHint() const { return {fontMetrics().averageCharWidth(), minimumHeight()}; }

void FewLinesText::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(m_color));
    // Centred on the height, as the text of a field beside it is.
    const int line = fontMetrics().lineSpacing();
    int top = (height() - static_cast<int>(m_wrapped.lines.size()) * line) / 2;
    for (const QString& text : m_wrapped.lines) {
        painter.drawText(QRect(0, top, width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
        top += line;
    }
}

void FewLinesText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() == event->oldSize().width()) return;
    Rewrap();
    // The layout being applied now would not take another height: after it.
    QMetaObject::invokeMethod(
        this, [this] { FitHeight(); }, Qt::QueuedConnection);
}

void FewLinesText::Rewrap() {
    m_wrapped = Wrap(width());
    setToolTip(m_wrapped.cut ? QStringLiteral("<p>%1</p>").arg(m_text.toHtmlEscaped()) : QString());
    update();
}

void FewLinesText::FitHeight() {
    const qsizetype lines = std::max<qsizetype>(m_wrapped.lines.size(), 1);
    setMinimumHeight(static_cast<int>(lines) * fontMetrics().lineSpacing());
}
