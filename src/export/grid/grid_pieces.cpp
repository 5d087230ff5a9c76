/*
 * Sorts page items into the plain pieces a grid is built from and turns coordinates into grid
 * edges. gridPieces walks the items in page order and picks a kind by type, with rectangles taken
 * as frames that have four equal sides. clusterEdges merges nearly equal coordinates into one
 * sorted list, and edgeIndex finds a coordinate's place in such a list.
 */
#include "export/grid/grid_pieces.h"

#include <algorithm>
#include <cmath>

namespace sestava::exporting {

namespace {

constexpr double straightTolerance = 0.05; // mm a line may lean and still be straight

GridPiece frameOf(int index, const QRectF& box, QRgb fill, const page::Stroke& stroke)
{
    GridPiece piece;
    piece.kind = GridPiece::Frame;
    piece.item = index;
    piece.box = box;
    piece.fill = fill;
    piece.sides.fill(stroke);
    return piece;
}

} // namespace

std::vector<GridPiece> gridPieces(const page::PreparedPage& page, const GridItemFilter& keep)
{
    std::vector<GridPiece> pieces;
    pieces.reserve(page.items.size());
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const page::Item& item = page.items[i];
        if (keep && !keep(item))
            continue;
        // The index counts the items the filter drops as well, so it can be used on page.items
        // directly.
        const int index = int(i);
        if (const auto* text = std::get_if<page::TextItem>(&item)) {
            // A text without runs still counts when it is deferred, since gridText makes its line
            // from the pattern.
            if (text->runs.empty() && !text->deferred)
                continue;
            pieces.push_back({GridPiece::Text, index, text->box.normalized()});
        } else if (const auto* frame = std::get_if<page::FrameItem>(&item)) {
            GridPiece piece;
            piece.kind = GridPiece::Frame;
            piece.item = index;
            piece.box = frame->box.normalized();
            piece.fill = frame->fill;
            piece.sides = frame->sides;
            pieces.push_back(piece);
        } else if (const auto* shape = std::get_if<page::ShapeItem>(&item)) {
            if (shape->shape == page::ShapeKind::Rectangle || shape->shape == page::ShapeKind::RoundedRectangle)
                pieces.push_back(frameOf(index, shape->box.normalized(), shape->fill, shape->stroke));
            else
                pieces.push_back({GridPiece::Picture, index, shape->box.normalized()});
        } else if (const auto* line = std::get_if<page::LineItem>(&item)) {
            if (!line->stroke.visible())
                continue;
            const QPointF a = line->box.topLeft() + line->p1;
            const QPointF b = line->box.topLeft() + line->p2;
            GridPiece piece;
            piece.item = index;
            piece.stroke = line->stroke;
            // A line from (10, 20.00) to (60, 20.04) leans 0.04 mm and becomes horizontal at y
            // 20.00, the height of its first end. A line within the tolerance both ways has no
            // direction and is dropped.
            if (std::abs(a.y() - b.y()) <= straightTolerance && std::abs(a.x() - b.x()) > straightTolerance) {
                piece.kind = GridPiece::HorizontalLine;
                piece.box = QRectF(QPointF(std::min(a.x(), b.x()), a.y()), QPointF(std::max(a.x(), b.x()), a.y()));
            } else if (std::abs(a.x() - b.x()) <= straightTolerance && std::abs(a.y() - b.y()) > straightTolerance) {
                piece.kind = GridPiece::VerticalLine;
                piece.box = QRectF(QPointF(a.x(), std::min(a.y(), b.y())), QPointF(a.x(), std::max(a.y(), b.y())));
            } else {
                continue;
            }
            pieces.push_back(piece);
        } else if (const auto* image = std::get_if<page::ImageItem>(&item)) {
            QRectF box = image->box.normalized();
            // A clipped image claims just its visible part; a clip that misses it leaves an empty
            // box and so no piece.
            if (image->clip)
                box = box.intersected(image->clip->normalized());
            if (!box.isEmpty())
                pieces.push_back({GridPiece::Picture, index, box});
        } else if (const auto* path = std::get_if<page::PathItem>(&item)) {
            pieces.push_back({GridPiece::Picture, index, path->box.normalized()});
        } else if (const auto* gradient = std::get_if<page::GradientItem>(&item)) {
            pieces.push_back({GridPiece::Picture, index, gradient->box.normalized()});
        }
    }
    return pieces;
}

std::vector<double> clusterEdges(std::vector<double> values, double tolerance)
{
    std::sort(values.begin(), values.end());
    std::vector<double> edges;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        // The distance is taken from the group's first value, so a chain of close values cannot
        // drift: 10.0, 10.3 and 10.6 with a tolerance of 0.5 give the edges 10.0 and 10.6.
        if (edges.empty() || v - edges.back() > tolerance)
            edges.push_back(v);
    }
    return edges;
}

int edgeIndex(const std::vector<double>& edges, double x)
{
    // The small addition lets a coordinate that rounding left just under an edge count as on it.
    // With edges 0, 20 and 50, x 20 and x 35 both give 1. An empty list gives 0, which is no valid
    // index there.
    const auto it = std::upper_bound(edges.begin(), edges.end(), x + 1e-9);
    return it == edges.begin() ? 0 : int(it - edges.begin()) - 1;
}

} // namespace sestava::exporting
