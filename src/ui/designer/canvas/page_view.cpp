/*
 * Shows a page scene at a chosen zoom between two rulers and turns keys into document changes. The
 * rulers keep no scale of their own but map through the view when they paint, so zooming and
 * scrolling must ask them to repaint. Tab and the arrow keys read the selection from the document
 * and write to the document, and the canvas items follow through the scene's signals.
 */
#include "designer/canvas/page_view.h"

#include "designer/canvas/object_item.h"
#include "designer/canvas/page_scene.h"
#include "designer/document/designer_document.h"
#include "model/report_object.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace sestava::designer {
namespace {
constexpr int rulerSize = 20;
// Merge keys: a held arrow key is one undo step.
constexpr int keyMoveMerge = 101;
constexpr int keyResizeMerge = 102;
} // namespace

// A strip along one edge of the view. It is a child of the view and not of the viewport, so
// scrolling does not move it and its ticks have to be redrawn instead.
class PageView::Ruler : public QWidget {
public:
    Ruler(PageView* view, Qt::Orientation orientation)
        : QWidget(view)
        , m_view(view)
        , m_orientation(orientation)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 236, 240));
        p.setPen(QColor(90, 90, 100));
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        const bool horizontal = m_orientation == Qt::Horizontal;
        const QRectF paper = m_view->pageScene()->paperRect();
        const int length = horizontal ? width() : height();
        // Width plus height is a bound that covers either orientation; the loop normally ends
        // sooner, at the end of the widget.
        for (int mm = 0; mm <= int(paper.width() + paper.height()); ++mm) {
            const QPoint at = m_view->mapFromScene(horizontal ? QPointF(mm, 0) : QPointF(0, mm));
            // mapFromScene() answers in viewport coordinates, and the ruler begins rulerSize
            // pixels before the viewport: viewport x 100 is 120 on the ruler.
            const int pos = (horizontal ? at.x() : at.y()) + rulerSize;
            if (pos > length)
                break;
            // Such a position is scrolled out or falls in the corner where the rulers meet.
            if (pos < rulerSize)
                continue;
            // Millimetre 30 gets a 10 pixel tick and the label 3 (centimetres), 35 a 6 pixel tick,
            // 37 a 3 pixel one. The shortest are dropped below zoom 0.8, where they would crowd.
            const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
            if (tick == 3 && m_view->zoom() < 0.8)
                continue;
            if (horizontal) {
                p.drawLine(pos, rulerSize - tick, pos, rulerSize);
                if (mm % 10 == 0)
                    p.drawText(pos + 2, 10, QString::number(mm / 10));
            } else {
                p.drawLine(rulerSize - tick, pos, rulerSize, pos);
                if (mm % 10 == 0)
                    p.drawText(2, pos + 10, QString::number(mm / 10));
            }
        }
    }

private:
    PageView* m_view;
    Qt::Orientation m_orientation;
};

PageView::PageView(DesignerDocument& document, PageScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
    , m_document(document)
    , m_scene(scene)
    , m_top(new Ruler(this, Qt::Horizontal))
    , m_left(new Ruler(this, Qt::Vertical))
{
    setDragMode(RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Frees the strips at the top and left that placeRulers() fills.
    setViewportMargins(rulerSize, rulerSize, 0, 0);
    setViewportUpdateMode(SmartViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the rulers too, so both must exist by now.
    setZoom(1.0);
}

void PageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    // At 96 dpi, zoom 1.0 gives 96 / 25.4 = 3.78 pixels per mm and zoom 2.0 gives 7.56. The
    // transform is replaced, not multiplied, so repeated zooming adds no drift to it.
    const double pixelsPerMm = logicalDpiX() / 25.4 * m_zoom;
    setTransform(QTransform::fromScale(pixelsPerMm, pixelsPerMm));
    m_top->update();
    m_left->update();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The factors are reciprocal: one notch in and one out lead from 1.0 to 1.25 and back,
        // unless the clamp in setZoom() cuts a step short.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    placeRulers();
}

void PageView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    m_top->update();
    m_left->update();
}

void PageView::placeRulers()
{
    // Both rulers start at the same corner, up and left of the viewport, which is why the painting
    // code offsets by rulerSize.
    const QRect area = viewport()->geometry();
    m_top->setGeometry(area.left() - rulerSize, area.top() - rulerSize, area.width() + rulerSize, rulerSize);
    m_left->setGeometry(area.left() - rulerSize, area.top() - rulerSize, rulerSize, area.height() + rulerSize);
}

void PageView::selectNext(bool backwards)
{
    const QList<ObjectItem*> objects = m_scene->objectItems();
    if (objects.isEmpty())
        return;
    const QList<ReportObject*> selected = m_document.selectedObjects();
    // Stays -1 when nothing is selected or the last selected object is not on this page.
    qsizetype at = -1;
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (!selected.isEmpty() && objects[i]->object() == selected.constLast())
            at = i;
    const qsizetype n = objects.size();
    // Stepping back adds n - 1 so that the remainder never sees a negative number: with five
    // objects, 0 goes back to 4 and 4 goes on to 0. Without a current object the walk starts at
    // the first, or backwards at the last.
    const qsizetype next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
    m_document.setSelection({objects[next]->object()});
    ensureVisible(objects[next]);
}

bool PageView::focusNextPrevChild(bool next)
{
    selectNext(!next);
    // Reports the key as handled even on a page without objects, so Tab does not leave the canvas.
    return true;
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    QPointF step;
    // With snapping off, a key press moves or resizes by 1 mm.
    const double grid = ObjectItem::snapStep > 0 ? ObjectItem::snapStep : 1.0;
    switch (event->key()) {
    case Qt::Key_Left: step = {-grid, 0}; break;
    case Qt::Key_Right: step = {grid, 0}; break;
    case Qt::Key_Up: step = {0, -grid}; break;
    case Qt::Key_Down: step = {0, grid}; break;
    default: QGraphicsView::keyPressEvent(event); return;
    }
    const QList<ReportObject*> objects = m_document.selectedObjects();
    // With no objects selected the arrow does nothing; it does not scroll the view either.
    if (objects.isEmpty())
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        std::vector<PropertyChange> changes;
        for (ReportObject* o : objects) {
            // Both sides are listed whichever arrow was pressed, so the list has the same items
            // and properties each time, as merging in PropertyCommand requires. One grid step is
            // the minimum: at grid 5, a width of 7 shrinks to 5, not 2.
            changes.push_back({o, "width", std::max(o->width + step.x(), grid)});
            changes.push_back({o, "height", std::max(o->height + step.y(), grid)});
        }
        m_document.setProperties(changes, QStringLiteral("Změnit velikost"), keyResizeMerge);
    } else {
        m_document.moveObjects(objects, step, keyMoveMerge);
    }
    event->accept();
}

} // namespace sestava::designer
