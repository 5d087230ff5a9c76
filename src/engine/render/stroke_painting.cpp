/*
 * Draws the strokes of page items: solid and dashed ones with a pen, double ones as a filled band,
 * invisible ones not at all. strokeLine passes a double line on to strokePath, so the band is
 * built in one place.
 */
#include "render/stroke_painting.h"

#include "page/item_geometry.h"

#include <algorithm>

namespace sestava::render::detail {

QPen penFor(const page::Stroke& stroke, Qt::PenCapStyle cap)
{
    // Qt's dasher never finishes once the pattern's length overflows; no real
    // stroke comes near ten metres, only a damaged page's.
    constexpr double maxWidth = 10000.0;
    QPen pen(QColor::fromRgba(stroke.color), std::min(stroke.width, maxWidth), Qt::SolidLine, cap, Qt::MiterJoin);
    const std::span<const double> dashes = page::dashPattern(stroke.style);
    // Qt counts dash lengths in pen widths, so the pattern grows with the stroke.
    if (!dashes.empty())
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

void strokePath(QPainter& painter, const QPainterPath& path, const page::Stroke& stroke, Qt::PenCapStyle cap)
{
    if (!stroke.visible())
        return;
    if (stroke.style != page::LineStyle::Double) {
        painter.setPen(penFor(stroke, cap));
        // drawPath also fills with the current brush, so one left from earlier drawing is switched
        // off.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        return;
    }
    painter.fillPath(page::doubleLineBand(path, stroke.width), QColor::fromRgba(stroke.color));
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
