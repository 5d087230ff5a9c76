#pragma once
// Geometry of page items that every output draws alike: shape outlines, the
// two lines of a Double stroke, dash patterns, frame sides and their ends.
// Millimetres in, millimetres out; no painter and no device.

#include "page/page_items.h"

#include <QLineF>
#include <QPainterPath>
#include <QRectF>

#include <array>
#include <span>

namespace sestava::page {

// The outline of the item's shape relative to its box; the corner radius is
// kept between 0 and half the shorter side.
QPainterPath shapeOutline(const ShapeItem& item);

// The area a gradient fills, relative to its box.
QPainterPath gradientArea(const GradientItem& item);
// The half-axes of a radial gradient's end ellipse; a zero axis stays zero.
QSizeF gradientRadii(const GradientItem& item);

// A Double stroke is two lines of a third of its width with a third between
// them: each line's centre lies `offset` to either side of the stroke's centre.
struct DoubleLines {
    double width = 0.0;
    double offset = 0.0;
};
DoubleLines doubleLines(double strokeWidth);

// The area the two lines of a Double stroke along `path` cover, to be filled:
// flat ends (no cap joins the lines) and mitred corners.
QPainterPath doubleLineBand(const QPainterPath& path, double strokeWidth);

// On and off lengths in multiples of the line width, starting with a dash;
// empty for a continuous line (Solid, and each line of a Double).
std::span<const double> dashPattern(LineStyle style);

// The sides of `rect` in the order of FrameItem::sides: left, top, right, bottom.
std::array<QLineF, 4> frameSides(const QRectF& rect);

// Solid sides get square ends, which close the frame's corners; other styles
// end flat so that dashes and double lines do not run past the corner.
Qt::PenCapStyle frameSideCap(LineStyle style);

} // namespace sestava::page
