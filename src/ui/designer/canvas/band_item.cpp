/*
 * Draws a band on the designer canvas and lets its lower edge be dragged. The band's area starts
 * at local y 0, and the caption strip lies above it at negative y. The item works with its own
 * copy of the height, taken from the model in sync(). A drag changes that copy and emits a signal;
 * the document is told once, on release.
 */
#include "designer/canvas/band_item.h"

#include "designer/document/band_captions.h"

#include "designer/canvas/object_item.h"
#include "designer/document/designer_document.h"
#include "model/band.h"

#include <QGraphicsSceneMouseEvent>
#include <QMetaEnum>
#include <QCursor>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace sestava::designer {

BandItem::BandItem(DesignerDocument& document, Band* band, double width, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_document(document)
    , m_band(band)
    , m_width(width)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable);
    sync();
}

QString BandItem::caption(const Band& band)
{
    QString text = band.name() + u": "_s + bandTypeCaption(band.type);
    if (!band.dataSet.isEmpty())
        text += u" ("_s + band.dataSet + u')';
    return text;
}

void BandItem::sync()
{
    if (!m_band)
        return;
    // Must come before the height changes, so that the scene can still repaint the old area.
    prepareGeometryChange();
    m_height = m_band->height;
    update();
}

QRectF BandItem::boundingRect() const
{
    return QRectF(0, -captionHeight, m_width, m_height + captionHeight + 0.5);
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_band)
        return;
    const QRectF strip(0, -captionHeight, m_width, captionHeight);
    painter->fillRect(strip, isSelected() ? QColor(190, 205, 240) : QColor(225, 228, 236));
    painter->setPen(QPen(QColor(150, 155, 170), 0));
    painter->drawLine(QPointF(0, m_height), QPointF(m_width, m_height));
    QFont font(u"Sans"_s);
    font.setPixelSize(100);
    // The font is set at 100 units and scaled down, since the scene's unit is the millimetre: 4 *
    // 0.6 / 100 = 0.024, which makes the caption 2.4 mm high. The rectangle is divided by the same
    // scale to stay in place.
    const double scale = captionHeight * 0.6 / 100.0;
    painter->save();
    painter->scale(scale, scale);
    painter->setFont(font);
    painter->setPen(QColor(50, 55, 70));
    painter->drawText(QRectF(strip.left() / scale + 30, strip.top() / scale, strip.width() / scale,
                             strip.height() / scale),
                      Qt::AlignVCenter | Qt::AlignLeft, caption(*m_band));
    painter->restore();
}

bool BandItem::onEdge(QPointF local) const
{
    return std::abs(local.y() - m_height) <= 0.8;
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A press on the edge skips the base class, so it starts a resize and leaves the selection
    // alone.
    m_resizing = event->button() == Qt::LeftButton && onEdge(event->pos());
    if (!m_resizing) {
        QGraphicsObject::mousePressEvent(event);
        if (m_band)
            m_document.setSelection({m_band});
    }
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing)
        return QGraphicsObject::mouseMoveEvent(event);
    prepareGeometryChange();
    // Snapped to the grid, but never under 1 mm, even when dragged above the band's top.
    m_height = std::max(snapped(event->pos().y()), 1.0);
    update();
    emit heightChanged();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing)
        return QGraphicsObject::mouseReleaseEvent(event);
    // Cleared first, so the drag is over even if the band has gone in the meantime.
    m_resizing = false;
    if (m_band)
        m_document.setProperty(m_band, "height", m_height);
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(QCursor(onEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor));
    QGraphicsObject::hoverMoveEvent(event);
}

} // namespace sestava::designer
