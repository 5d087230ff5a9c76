/*
 * Works out the lines and areas that page items are drawn from, as plain functions with no shared
 * state. Shape outlines and a gradient's default area run from (0,0) to the size of the item's
 * box, so a caller has to shift them to the box's position. Double lines and their band are
 * derived from the stroke width alone, in thirds.
 */
#include "page/item_geometry.h"

#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace sestava::page {

QPainterPath shapeOutline(const ShapeItem& item)
{
    const QRectF r(QPointF(0, 0), item.box.size());
    QPainterPath path;
    switch (item.shape) {
    case ShapeKind::Rectangle:
        path.addRect(r);
        break;
    case ShapeKind::RoundedRectangle: {
        // A box of negative size (only a damaged page has one) gets sharp corners.
        const double maxRadius = std::max(0.0, std::min(r.width(), r.height()) / 2.0);
        // std::clamp needs an upper bound not below the lower one, hence the floor of 0 above. A
        // 40 x 10 box allows 5 at most, so a cornerRadius of 8 becomes 5.
        const double radius = std::clamp(item.cornerRadius, 0.0, maxRadius);
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        path.addEllipse(r);
        break;
    case ShapeKind::Triangle:
        path.addPolygon(QPolygonF{r.bottomLeft(), QPointF(r.center().x(), r.top()), r.bottomRight()});
        // addPolygon leaves its subpath open; closing it adds the last side and gives a joined
        // corner instead of two line ends.
        path.closeSubpath();
        break;
    case ShapeKind::Diamond:
        path.addPolygon(QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                  QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        path.closeSubpath();
        break;
    }
    return path;
}

QPainterPath gradientArea(const GradientItem& item)
{
    if (!item.area.isEmpty())
        return item.area;
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), item.box.size()));
    return path;
}

QSizeF gradientRadii(const GradientItem& item)
{
    return {std::abs(item.to.x() - item.from.x()), std::abs(item.to.y() - item.from.y())};
}

DoubleLines doubleLines(double strokeWidth)
{
    // With a width of 0.9 each line is 0.3 wide and centred 0.3 off the middle, covering 0.15 to
    // 0.45 on its side.
    const double third = strokeWidth / 3.0;
    return {third, third};
}

QPainterPath doubleLineBand(const QPainterPath& path, double strokeWidth)
{
    // The full stroke less its middle third.
    QPainterPathStroker outer;
    outer.setWidth(strokeWidth);
    outer.setCapStyle(Qt::FlatCap);
    outer.setJoinStyle(Qt::MiterJoin);
    QPainterPathStroker gap;
    gap.setWidth(strokeWidth / 3.0);
    // Flat like the outer stroke: both end at the same place, so the gap cuts right through the
    // end.
    gap.setCapStyle(Qt::FlatCap);
    gap.setJoinStyle(Qt::MiterJoin);
    return outer.createStroke(path).subtracted(gap.createStroke(path));
}

std::span<const double> dashPattern(LineStyle style)
{
    // Static, because the returned span only points at the array, which must outlive the call.
    static constexpr double dash[] = {4, 2};
    static constexpr double dot[] = {1, 2};
    static constexpr double dashDot[] = {4, 2, 1, 2};
    static constexpr double dashDotDot[] = {4, 2, 1, 2, 1, 2};
    switch (style) {
    case LineStyle::Dash: return dash;
    case LineStyle::Dot: return dot;
    case LineStyle::DashDot: return dashDot;
    case LineStyle::DashDotDot: return dashDotDot;
    case LineStyle::Solid:
    case LineStyle::Double: break;
    }
    return {};
}

std::array<QLineF, 4> frameSides(const QRectF& rect)
{
    return {QLineF(rect.topLeft(), rect.bottomLeft()), QLineF(rect.topLeft(), rect.topRight()),
            QLineF(rect.topRight(), rect.bottomRight()), QLineF(rect.bottomLeft(), rect.bottomRight())};
}

Qt::PenCapStyle frameSideCap(LineStyle style)
{
    return style == LineStyle::Solid ? Qt::SquareCap : Qt::FlatCap;
}

} // namespace sestava::page
