#pragma once
// The page items as the grid sees them: texts, frames (frames and
// rectangles), pictures and straight horizontal or vertical lines, each with
// its box in page millimetres. Other items (links, slanted lines) add nothing.

#include "export/grid/grid_builder.h"

#include <QRectF>

#include <vector>

namespace sestava::exporting {

struct GridPiece {
    enum Kind : std::uint8_t { Text, Frame, Picture, HorizontalLine, VerticalLine };
    Kind kind = Text;
    int item = 0; // index into the page's items
    QRectF box;   // lines: zero height (horizontal) or width (vertical)
    QRgb fill = 0;
    std::array<page::Stroke, 4> sides{}; // frames
    page::Stroke stroke;                 // lines
};

std::vector<GridPiece> gridPieces(const page::PreparedPage& page, const GridItemFilter& keep);

// Sorted values grouped so that each group spans at most `tolerance`; one
// edge (the group's smallest value) per group.
std::vector<double> clusterEdges(std::vector<double> values, double tolerance);
// Index of the last edge at or before x (0 when x lies before the first).
int edgeIndex(const std::vector<double>& edges, double x);

} // namespace sestava::exporting
