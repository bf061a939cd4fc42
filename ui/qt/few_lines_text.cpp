#include "ui/qt/few_lines_text.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

FewLinesText::FewLinesText(QWidget* parent, const char* name, int maxLines, QPalette::ColorRole color)
    : QWidget(parent), m_maxLines(maxLines), m_color(color) {
    setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FewLinesText::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    UpdateTip();
    updateGeometry();
    update();
}

FewLinesText::Wrapped FewLinesText::Wrap(int width) const {
    Wrapped wrapped;
    if (m_text.isEmpty() || width <= 0) return wrapped;
    // The layout breaks lines at the line separator, not at "\n".
    QString text = m_text;
    text.replace(u'\n', QChar::LineSeparator);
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

int FewLinesText::heightForWidth(int width) const {
    const qsizetype lines = std::max<qsizetype>(Wrap(width).lines.size(), 1);
    return static_cast<int>(lines) * fontMetrics().lineSpacing();
}

QSize FewLinesText::sizeHint() const {
    const int width = 20 * fontMetrics().averageCharWidth();
    return {width, heightForWidth(width)};
}

QSize FewLinesText::minimumSizeHint() const { return {fontMetrics().averageCharWidth(), fontMetrics().lineSpacing()}; }

void FewLinesText::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(m_color));
    // Centred on the height, as the text of a field beside it is.
    const QStringList lines = Wrap(width()).lines;
    int top = (height() - static_cast<int>(lines.size()) * fontMetrics().lineSpacing()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, top, width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += fontMetrics().lineSpacing();
    }
}

void FewLinesText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateTip();
}

// The whole text in the tip, when the lines cut it short.
void FewLinesText::UpdateTip() {
    setToolTip(Wrap(width()).cut ? QStringLiteral("<p>%1</p>").arg(m_text.toHtmlEscaped()) : QString());
}
