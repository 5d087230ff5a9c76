/*
 * Turns a line object's geometry and direction into a single line item on every row. The end
 * points are relative to the item's box, and that box is also reported as the object's output box.
 */
#include "objects/line_filler.h"

#include "objects/frame_output.h"
#include "objects/line_object.h"

namespace sestava {

LineFiller::LineFiller(const LineObject& object)
    : ObjectFiller(object)
    , m_line(object)
{
}

void LineFiller::fill(FillContext&, ObjectOutput& out)
{
    // Properties are read on every row: they are plain values, and a script
    // handler may have changed them.
    const QRectF design = m_line.geometry();
    page::LineItem item;
    item.object = m_line.name();
    item.stroke.color = m_line.color.rgba();
    item.stroke.width = m_line.lineWidth;
    item.stroke.style = toLineStyle(int(m_line.lineStyle));
    // Only DiagonalUp sets p1: in a 50 by 20 box it runs from (0,20) to (50,0).
    switch (m_line.direction) {
    case LineObject::Direction::Horizontal:
        // The unused dimension collapses to zero, so out.box is flat even where the object was
        // designed taller.
        item.box = QRectF(design.topLeft(), QSizeF(design.width(), 0.0));
        item.p2 = QPointF(design.width(), 0.0);
        break;
    case LineObject::Direction::Vertical:
        item.box = QRectF(design.topLeft(), QSizeF(0.0, design.height()));
        item.p2 = QPointF(0.0, design.height());
        break;
    case LineObject::Direction::DiagonalDown:
        item.box = design;
        item.p2 = QPointF(design.width(), design.height());
        break;
    case LineObject::Direction::DiagonalUp:
        item.box = design;
        item.p1 = QPointF(0.0, design.height());
        item.p2 = QPointF(design.width(), 0.0);
        break;
    }
    out.box = item.box;
    out.items.emplace_back(std::move(item));
}

} // namespace sestava
