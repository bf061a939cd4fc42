/*
 * Draws a page scaled to fit the widget, lays the boxes of a placement over it, and turns mouse
 * and arrow keys into calls on a PlacementEditor. The editor holds the placement, the selection
 * and the drag; the widget keeps just the page image and a callback, and reads the editor afresh
 * at every paint. Mouse points go through OnPage and travel with Scale, the same geometry the
 * painting uses, so a hit matches what is drawn. Each edit made here ends in Changed.
 */
#include "ui/qt/page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "design/window_texts.h"

namespace design = tamsel::design;

namespace {

constexpr double kMargin = 12;       // pixels around the page
constexpr double kHandlePixels = 9;  // the squares at a box's corners and edges

// One colour a box, the name's first: each box told apart at a glance.
QColor BoxColour(std::size_t box) {
    static const QColor colours[] = {QColor(0, 102, 204), QColor(204, 85, 0), QColor(0, 140, 70), QColor(150, 40, 160)};
    // The colours repeat after four boxes: box 4 gets the blue of box 0.
    return colours[box % std::size(colours)];
}

Qt::CursorShape CursorOf(const design::Grip& grip) {
    if (grip.Moves()) return Qt::SizeAllCursor;
    // Corners are tested before edges, because a corner grip has two flags set and the last line
    // would take it for a plain side.
    if ((grip.left && grip.top) || (grip.right && grip.bottom)) return Qt::SizeFDiagCursor;
    if ((grip.right && grip.top) || (grip.left && grip.bottom)) return Qt::SizeBDiagCursor;
    return grip.left || grip.right ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

Qt::Alignment AlignmentOf(design::Alignment alignment) {
    switch (alignment) {
        case design::Alignment::Left: return Qt::AlignLeft;
        case design::Alignment::Centre: return Qt::AlignHCenter;
        case design::Alignment::Right: return Qt::AlignRight;
    }
    // Reached only by a value outside the three enumerators.
    return Qt::AlignLeft;
}

}  // namespace

// The editor is held by reference, so it must outlive the widget.
PageView::PageView(design::PlacementEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the cursor would not
    // change over a grip.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setToolTip(QString::fromUtf8(design::kHandlingHint));
}

void PageView::SetPage(QImage page) {
    m_page = std::move(page);
    update();
}

// The largest rectangle of the page's proportions that fits inside the margins, centred. A 297 by
// 210 page in a 620 by 460 widget has 596 by 436 pixels of room and is shown at 596 by about 421,
// from x 12 and y about 19. Empty when the page has no size or the margins leave no room.
QRectF PageView::PageRect() const {
    const design::PageSize page = m_editor.page();
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (!(page.width > 0 && page.height > 0) || room.isEmpty()) return {};
    const QSizeF shown = QSizeF(page.width, page.height).scaled(room.size(), Qt::KeepAspectRatio);
    return {room.center() - QPointF(shown.width() / 2, shown.height() / 2), shown};
}

design::ViewScale PageView::Scale() const {
    const QRectF page = PageRect();
    // One scale serves both axes, since PageRect keeps the proportions. The 1 stands in for an
    // empty page and avoids a division by a zero width.
    return {page.isEmpty() ? 1 : page.width() / m_editor.page().width, kHandlePixels};
}

// The result is still in widget pixels, only counted from the page's corner. It is not clamped: a
// point in the margin comes out negative or beyond the page.
design::ViewPoint PageView::OnPage(QPointF point) const {
    const QPointF from = point - PageRect().topLeft();
    return {from.x(), from.y()};
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const QRectF page = PageRect();
    if (page.isEmpty()) return;
    painter.fillRect(page, Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the page rectangle, whatever its own pixel size. Without one, the
    // boxes lie on a white sheet.
    if (!m_page.isNull()) painter.drawImage(page, m_page);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::size_t count = design::BoxCount(m_editor.placement());
    for (std::size_t box = 0; box < count; ++box) {
        if (box != m_editor.selected()) DrawBox(painter, box);
    }
    // Drawn last, so that no other box covers the selected one or its handles.
    DrawBox(painter, m_editor.selected());
}

void PageView::DrawBox(QPainter& painter, std::size_t box) const {
    const design::FieldPlacement& field = design::FieldAt(m_editor.placement(), box);
    const double scale = Scale().pixelsPerMillimetre;
    const QRectF shown(PageRect().topLeft() + QPointF(field.box.x, field.box.y) * scale,
                       QSizeF(field.box.width, field.box.height) * scale);
    const QColor colour = BoxColour(box);
    const bool selected = box == m_editor.selected();
    QColor fill = colour;
    fill.setAlpha(selected ? 70 : 40);
    painter.fillRect(shown, fill);
    painter.setPen(QPen(colour, selected ? 2 : 1, selected ? Qt::SolidLine : Qt::DashLine));
    painter.drawRect(shown);

    // The label where the text goes, as large as the box allows, in bold on a light band.
    QFont font = painter.font();
    font.setBold(true);
    // A box 20 pixels high gets 12-pixel text; one of 10 is raised to 9, one of 40 held at 16.
    font.setPixelSize(std::clamp(static_cast<int>(shown.height() * 0.6), 9, 16));
    painter.setFont(font);
    const QString label = QString::fromStdString(design::BoxLabel(m_editor.placement(), box));
    const QRectF text = shown.adjusted(kHandlePixels, 0, -kHandlePixels, 0);  // clear of the handles
    const int flags = static_cast<int>((AlignmentOf(field.alignment) | Qt::AlignVCenter).toInt());
    // Measured with the same rectangle and flags as the drawing below, so the band lies exactly
    // behind the text.
    const QRectF band = painter.boundingRect(text, flags, label);
    painter.fillRect(band.adjusted(-3, 0, 3, 0), QColor(255, 255, 255, 200));
    painter.setPen(colour.darker(130));
    painter.drawText(text, flags, label);

    if (!selected) return;
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(colour);
    const double half = kHandlePixels / 2;
    for (const double x : {shown.left(), shown.center().x(), shown.right()}) {
        for (const double y : {shown.top(), shown.center().y(), shown.bottom()}) {
            // Three by three points less the centre make eight handles.
            if (x == shown.center().x() && y == shown.center().y()) continue;
            painter.drawRect(QRectF(x - half, y - half, kHandlePixels, kHandlePixels));
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void PageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const design::ViewPoint point = OnPage(event->position());
    // A press that hits nothing makes no call to the editor.
    if (const auto hit = m_editor.HitTest(point, Scale())) {
        m_editor.BeginDrag(*hit, point, Scale());
        Changed();
    }
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    const design::ViewPoint point = OnPage(event->position());
    // No hit test during a drag, so the cursor keeps its shape even when the pointer runs off the
    // box.
    if (m_editor.dragging()) {
        m_editor.DragTo(point);
        Changed();
        return;
    }
    const auto hit = m_editor.HitTest(point, Scale());
    setCursor(hit ? CursorOf(hit->grip) : Qt::ArrowCursor);
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_editor.dragging()) return QWidget::mouseReleaseEvent(event);
    // The release point is applied before the drag ends, so the box stops where the button went up
    // even if no move event reported that point.
    m_editor.DragTo(OnPage(event->position()));
    m_editor.EndDrag();
    Changed();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    int across = 0;
    int down = 0;
    switch (event->key()) {
        case Qt::Key_Left: across = -1; break;
        case Qt::Key_Right: across = 1; break;
        case Qt::Key_Up: down = -1; break;
        case Qt::Key_Down: down = 1; break;
        // Other keys go to the base class, which lets them rise to the parent.
        default: return QWidget::keyPressEvent(event);
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    m_editor.Nudge(across, down, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    Changed();
}

// update() only schedules the painting, so the callback runs first and the next paint shows
// whatever it altered in the editor too.
void PageView::Changed() {
    update();
    if (m_changed) m_changed();
}
