#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A read-only text wrapped into at most a few lines of its width, so that a
// long one never pushes the controls below it: what does not fit ends the
// last line with "…" and is read whole in the tip. It keeps the height of
// one line while empty, so that the window does not jump when it fills.
class FewLinesText : public QWidget {
public:
    FewLinesText(QWidget* parent, const char* name, int maxLines, QPalette::ColorRole color);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines drawn at `width`; `cut` when the last one was cut short.
    struct Wrapped {
        QStringList lines;
        bool cut = false;
    };
    Wrapped Wrap(int width) const;
    // The lines at the width now, and the tip.
    void Rewrap();
    // As high as the lines: a window's layout asks its children no height
    // for their width.
    void FitHeight();

    QString m_text;
    int m_maxLines;
    QPalette::ColorRole m_color;
    Wrapped m_wrapped;
};
