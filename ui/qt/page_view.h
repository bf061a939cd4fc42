#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "design/placement_editor.h"

// The design's page with the boxes of a placement over it: a box is
// dragged or resized by its edges and corners with the mouse, the selected
// one moved with the arrow keys (Maj: by 10 mm; Ctrl: its size instead).
class PageView : public QWidget {
public:
    PageView(tamsel::design::PlacementEditor& editor, QWidget* parent);

    // The page as drawn; null while there is none to show.
    void SetPage(QImage page);
    // After each change of the boxes made here.
    void OnChange(std::function<void()> changed) { m_changed = std::move(changed); }

    // Where the page lies in the widget, and its scale.
    QRectF PageRect() const;
    tamsel::design::ViewScale Scale() const;

    QSize sizeHint() const override { return {620, 460}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    tamsel::design::ViewPoint OnPage(QPointF point) const;
    void DrawBox(QPainter& painter, std::size_t box) const;
    void Changed();

    tamsel::design::PlacementEditor& m_editor;
    QImage m_page;
    std::function<void()> m_changed;
};
