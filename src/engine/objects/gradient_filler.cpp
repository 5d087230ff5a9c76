#include "objects/gradient_filler.h"

#include "objects/frame_output.h"
#include "objects/gradient_object.h"

#include <cmath>

namespace sestava {

GradientFiller::GradientFiller(const GradientObject& object)
    : ObjectFiller(object)
    , m_gradient(object)
{
}

void GradientFiller::fill(FillContext&, ObjectOutput& out)
{
    // Plain values, read on every row (a script handler may change them).
    const QRectF box = m_gradient.geometry();
    out.box = box;
    const double w = box.width(), h = box.height();
    page::GradientItem item;
    item.box = box;
    item.object = m_gradient.name();
    // Colours are opaque: a PDF shading has no alpha of its own.
    item.start = m_gradient.startColor.isValid() ? m_gradient.startColor.rgb() : 0xffffffff;
    item.end = m_gradient.endColor.isValid() ? m_gradient.endColor.rgb() : 0xffffffff;
    switch (m_gradient.direction) {
    case GradientObject::Direction::Horizontal:
        item.to = QPointF(w, 0);
        break;
    case GradientObject::Direction::Vertical:
        item.to = QPointF(0, h);
        break;
    case GradientObject::Direction::DiagonalDown:
        item.to = QPointF(w, h);
        break;
    case GradientObject::Direction::DiagonalUp:
        item.from = QPointF(0, h);
        item.to = QPointF(w, 0);
        break;
    case GradientObject::Direction::Radial:
        // The end ellipse passes through the corners.
        item.kind = page::GradientKind::Radial;
        item.from = QPointF(w / 2.0, h / 2.0);
        item.to = item.from + QPointF(w / std::sqrt(2.0), h / std::sqrt(2.0));
        break;
    }
    if (w > 0.0 && h > 0.0)
        out.items.emplace_back(std::move(item));
    if (hasFrameOrFill(m_gradient.frame, QColor()))
        out.items.emplace_back(frameItem(m_gradient.frame, QColor(), box, m_gradient.name()));
}

} // namespace sestava
