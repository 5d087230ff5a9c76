/*
 * Shows a report object on the designer canvas and lets it be moved by dragging or resized by its
 * lower right corner. Position and size are copied from the model in sync(), and painting reads
 * the remaining properties straight from the object. A press decides between the two gestures: a
 * move is left to the graphics framework, with positions snapped on the way, while a resize is
 * handled here. The document hears of either on release, as one change.
 */
#include "designer/canvas/object_item.h"

#include "designer/document/designer_document.h"
#include "model/kind_registry.h"
#include "model/report_object.h"
#include "objects/template_kinds.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QCursor>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {
constexpr double handleSize = 1.6; // mm
}

// Grid step in millimetres, shared by the objects and the band edges; zero or less turns snapping
// off.
double ObjectItem::snapStep = 1.0;

double snapped(double value)
{
    if (ObjectItem::snapStep <= 0)
        return value;
    // Goes to the nearest multiple: with a step of 0.5, 12.3 is 24.6 steps, rounds to 25 and gives
    // 12.5.
    return std::round(value / ObjectItem::snapStep) * ObjectItem::snapStep;
}

ObjectItem::ObjectItem(DesignerDocument& document, ReportObject* object, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_document(document)
    , m_object(object)
{
    // Without ItemSendsGeometryChanges the framework would not report position changes to
    // itemChange(), and moves would not snap.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    sync();
}

void ObjectItem::sync()
{
    if (!m_object)
        return;
    // setPos() runs through itemChange(), which would snap the stored position; the flag keeps an
    // object at 12.3 from being shown at 12.
    m_syncing = true;
    prepareGeometryChange();
    m_size = QSizeF(m_object->width, m_object->height);
    setPos(m_object->left, m_object->top);
    m_syncing = false;
    update();
}

QRectF ObjectItem::boundingRect() const
{
    // The padding takes in the handle, which is centred on the corner and sticks out by half its
    // size, and the full reach of onHandle().
    const double pad = handleSize;
    return QRectF(QPointF(0, 0), m_size).adjusted(-0.2, -0.2, pad, pad);
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_object)
        return;
    const QRectF box(QPointF(0, 0), m_size);
    const QVariant fill = m_object->property("fill");
    if (fill.canConvert<QColor>() && fill.value<QColor>().isValid())
        painter->fillRect(box, fill.value<QColor>());
    QPen outline(QColor(120, 120, 140), 0);
    outline.setStyle(Qt::DotLine);
    painter->setPen(outline);
    painter->drawRect(box);

    // A text shows what it says; any other kind its caption and name.
    QString label = m_object->property("text").toString();
    if (label.isEmpty()) {
        // An unregistered kind has no caption and shows the name alone.
        const ItemKind* kind = templateKinds().find(*m_object->metaObject());
        label = (kind ? kind->caption + u": "_s : QString()) + m_object->name();
    }
    QFont font = m_object->property("font").value<QFont>();
    if (font.family().isEmpty())
        font = QFont(u"Sans"_s);
    // The scene is in millimetres: draw at 100 units per em and scale down.
    const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // The point size has to be read before this call, because a font set in pixels reports -1 for
    // it. At 10 pt the scale is 10 * 25.4 / 72 / 100, about 0.0353 mm a unit, so an em is about
    // 3.53 mm.
    font.setPixelSize(100);
    const double scale = pointSize * 25.4 / 72.0 / 100.0;
    painter->save();
    painter->scale(scale, scale);
    painter->setFont(font);
    const QColor ink = m_object->property("textColor").value<QColor>();
    painter->setPen(ink.isValid() ? ink : QColor(60, 60, 60));
    // The box in font units, so that after scaling it covers the object again; text running past
    // it is clipped.
    const QRectF scaled(box.topLeft() / scale, box.size() / scale);
    painter->setClipRect(scaled);
    painter->drawText(scaled, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
    painter->restore();

    // Drawn after the text and outside its clip, so the frame and handle stay on top.
    if (isSelected()) {
        QPen selected(QColor(40, 90, 220), 0);
        painter->setPen(selected);
        painter->drawRect(box);
        painter->fillRect(QRectF(box.bottomRight() - QPointF(handleSize / 2, handleSize / 2),
                                 QSizeF(handleSize, handleSize)),
                          QColor(40, 90, 220));
    }
}

bool ObjectItem::onHandle(QPointF local) const
{
    const QPointF corner(m_size.width(), m_size.height());
    // The handle exists only on a selected object. The reach is a full handle size to either side
    // of the corner, wider than the square drawn.
    return isSelected() && std::abs(local.x() - corner.x()) <= handleSize
        && std::abs(local.y() - corner.y()) <= handleSize;
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The returned point replaces the proposed one, so a dragged object jumps from grid point to
    // grid point. It is relative to the parent item.
    if (change == ItemPositionChange && !m_syncing) {
        const QPointF p = value.toPointF();
        return QPointF(snapped(p.x()), snapped(p.y()));
    }
    return QGraphicsObject::itemChange(change, value);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressPos = pos();
    m_resizing = event->button() == Qt::LeftButton && onHandle(event->pos());
    // The base class does not see this press, otherwise it would move the object during the
    // resize.
    if (m_resizing) {
        event->accept();
        return;
    }
    QGraphicsObject::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        prepareGeometryChange();
        // The top left corner stays put, so the pointer's local position is the new size, at least
        // 1 mm each way.
        m_size = QSizeF(std::max(snapped(event->pos().x()), 1.0), std::max(snapped(event->pos().y()), 1.0));
        update();
        return;
    }
    QGraphicsObject::mouseMoveEvent(event);
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        m_resizing = false;
        if (m_object)
            m_document.setGeometry(m_object, QRectF(pos(), m_size));
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
    const QPointF delta = pos() - m_pressPos;
    // A plain click moves nothing and must not leave a change in the document.
    if (delta.isNull() || !m_object)
        return;
    // Every selected object moved along: one step for all of them.
    QList<ReportObject*> moved;
    // Selected items of other types, such as bands, fail the cast and are skipped, as are items
    // whose object is gone.
    for (QGraphicsItem* item : scene()->selectedItems())
        if (auto* o = dynamic_cast<ObjectItem*>(item); o && o->object())
            moved.push_back(o->object());
    // Makes sure the dragged object is included even if the selection lacks it.
    if (!moved.contains(m_object.data()))
        moved.push_back(m_object);
    m_document.moveObjects(moved, delta);
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(QCursor(onHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor));
    QGraphicsObject::hoverMoveEvent(event);
}

} // namespace sestava::designer
