#include "render/stroke_painting.h"

#include <QPainterPathStroker>

namespace sestava::render::detail {

namespace {
Qt::PenStyle qtStyle(page::LineStyle style)
{
    switch (style) {
    case page::LineStyle::Dash: return Qt::DashLine;
    case page::LineStyle::Dot: return Qt::DotLine;
    case page::LineStyle::DashDot: return Qt::DashDotLine;
    case page::LineStyle::DashDotDot: return Qt::DashDotDotLine;
    case page::LineStyle::Solid:
    case page::LineStyle::Double: break;
    }
    return Qt::SolidLine;
}
} // namespace

QPen penFor(const page::Stroke& stroke, Qt::PenCapStyle cap)
{
    QPen pen(QColor::fromRgba(stroke.color), stroke.width, qtStyle(stroke.style), cap, Qt::MiterJoin);
    return pen;
}

void strokePath(QPainter& painter, const QPainterPath& path, const page::Stroke& stroke, Qt::PenCapStyle cap)
{
    if (!stroke.visible())
        return;
    if (stroke.style != page::LineStyle::Double) {
        painter.setPen(penFor(stroke, cap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        return;
    }
    // Flat ends on both, so the two lines are not joined by a cap at the ends.
    QPainterPathStroker outer;
    outer.setWidth(stroke.width);
    outer.setCapStyle(Qt::FlatCap);
    outer.setJoinStyle(Qt::MiterJoin);
    QPainterPathStroker gap;
    gap.setWidth(stroke.width / 3.0);
    gap.setCapStyle(Qt::FlatCap);
    gap.setJoinStyle(Qt::MiterJoin);
    const QPainterPath band = outer.createStroke(path).subtracted(gap.createStroke(path));
    painter.fillPath(band, QColor::fromRgba(stroke.color));
}

void strokeLine(QPainter& painter, QPointF from, QPointF to, const page::Stroke& stroke, Qt::PenCapStyle cap)
{
    if (!stroke.visible())
        return;
    if (stroke.style != page::LineStyle::Double) {
        painter.setPen(penFor(stroke, cap));
        painter.drawLine(from, to);
        return;
    }
    QPainterPath path(from);
    path.lineTo(to);
    strokePath(painter, path, stroke, cap);
}

} // namespace sestava::render::detail
