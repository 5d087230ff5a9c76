/*
 * Turns one page's pieces into sheet rows of cells, merges, borders and pictures. Row edges come
 * from the page itself, column edges from the shared columns, which must already hold this page's
 * edges. Frames, lines and pictures are put on the grid first, then texts claim cells in reading
 * order. Only when the used rows are known are the rows to drop chosen, their borders moved and
 * the cells written out. Until then indices are page rows; from there on sheetRow and keptIndexOf
 * translate them.
 */
#include "export/grid/grid_builder.h"
#include "export/grid/grid_pieces.h"
#include "export/grid/grid_text.h"

#include <algorithm>

namespace sestava::exporting {

namespace {

// Cells [r0, r1) x [c0, c1) of the page's rows and the sheet's columns.
struct Span {
    int r0 = 0, r1 = 1, c0 = 0, c1 = 1;
};

// With low above high the result is low; the callers here pass ranges that hold at least one value
// once the grid has a row and a column.
int clampTo(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// The page's grid while it is built: who owns each cell, its fill and the
// strokes on the edges between cells.
class PageGrid {
public:
    // The parameter hides the member of the same name and has been moved from by the time the rows
    // are counted, hence this->rowEdges. Members are set up in the order they are declared, so
    // rowEdges, rows and cols must stay declared ahead of the vectors sized from them.
    PageGrid(std::vector<double> rowEdges, const GridColumns& columns)
        : rowEdges(std::move(rowEdges)), columns(columns), rows(int(this->rowEdges.size()) - 1),
          cols(columns.count()), owner(std::size_t(rows) * cols, -1), fill(std::size_t(rows) * cols, 0),
          horizontal(std::size_t(rows + 1) * cols), vertical(std::size_t(rows) * (cols + 1)), used(rows, false)
    {
    }

    // Gives at least one row and one column, even for a box thinner than the tolerance: if top and
    // bottom both fall on edge 3, r0 is 3 and r1 is raised to 4. Needs a grid with at least one
    // row and one column.
    Span spanOf(const QRectF& box) const
    {
        Span s;
        s.r0 = clampTo(edgeIndex(rowEdges, box.top()), 0, rows - 1);
        s.r1 = clampTo(edgeIndex(rowEdges, box.bottom()), s.r0 + 1, rows);
        s.c0 = clampTo(columns.edgeAt(box.left()), 0, cols - 1);
        s.c1 = clampTo(columns.edgeAt(box.right()), s.c0 + 1, cols);
        return s;
    }
    // Edges number one more than cells, so the index may equal rows (or cols below), unlike the
    // start of a span.
    int rowEdgeAt(double y) const { return clampTo(edgeIndex(rowEdges, y), 0, rows); }
    int columnEdgeAt(double x) const { return clampTo(columns.edgeAt(x), 0, cols); }

    int& ownerAt(int r, int c) { return owner[std::size_t(r) * cols + c]; }
    QRgb& fillAt(int r, int c) { return fill[std::size_t(r) * cols + c]; }
    page::Stroke& top(int edge, int c) { return horizontal[std::size_t(edge) * cols + c]; }
    page::Stroke& left(int r, int edge) { return vertical[std::size_t(r) * (cols + 1) + edge]; }

    void addFrame(const GridPiece& piece)
    {
        const Span s = spanOf(piece.box);
        // A frame without a fill leaves earlier fills in place and does not mark its rows used, so
        // a row that has nothing but borders can still be dropped.
        if (qAlpha(piece.fill) > 0) {
            for (int r = s.r0; r < s.r1; ++r) {
                used[r] = true;
                for (int c = s.c0; c < s.c1; ++c)
                    fillAt(r, c) = piece.fill;
            }
        }
        for (int r = s.r0; r < s.r1; ++r) {
            if (piece.sides[SideLeft].visible())
                left(r, s.c0) = piece.sides[SideLeft];
            // The right side is stored as the left edge of the next column. For a frame that
            // reaches the last column that is edge cols, the extra slot each row of `vertical`
            // has.
            if (piece.sides[SideRight].visible())
                left(r, s.c1) = piece.sides[SideRight];
        }
        for (int c = s.c0; c < s.c1; ++c) {
            if (piece.sides[SideTop].visible())
                top(s.r0, c) = piece.sides[SideTop];
            if (piece.sides[SideBottom].visible())
                top(s.r1, c) = piece.sides[SideBottom];
        }
    }

    // A line takes up at least one cell edge: with 4 columns, one starting at edge 4 is pulled
    // back to column 3. Strokes are shared by the cells on both sides, and a later piece replaces
    // an earlier one on the same edge. Lines do not mark rows used.
    void addLine(const GridPiece& piece)
    {
        if (piece.kind == GridPiece::HorizontalLine) {
            const int edge = rowEdgeAt(piece.box.top());
            const int c0 = clampTo(columnEdgeAt(piece.box.left()), 0, cols - 1);
            const int c1 = clampTo(columnEdgeAt(piece.box.right()), c0 + 1, cols);
            for (int c = c0; c < c1; ++c)
                top(edge, c) = piece.stroke;
        } else {
            const int edge = columnEdgeAt(piece.box.left());
            const int r0 = clampTo(rowEdgeAt(piece.box.top()), 0, rows - 1);
            const int r1 = clampTo(rowEdgeAt(piece.box.bottom()), r0 + 1, rows);
            for (int r = r0; r < r1; ++r)
                left(r, edge) = piece.stroke;
        }
    }

    std::vector<double> rowEdges;
    // Held by reference: the columns must outlive the grid.
    const GridColumns& columns;
    int rows;
    int cols;
    // Index into the list of placed texts, -1 where no text holds the cell.
    std::vector<int> owner;
    std::vector<QRgb> fill;
    std::vector<page::Stroke> horizontal; // (rows + 1) x cols: the top edge of each cell
    std::vector<page::Stroke> vertical;   // rows x (cols + 1): the left edge of each cell
    std::vector<bool> used;               // a text, picture or fill lies in the row
};

// A text with the page cells it claimed. The cell's row, column, spans, fill and borders stay at
// their defaults until the rows are written out.
struct PlacedText {
    Span span;
    GridCell cell;
};

// Fill, borders and rotation are not set here; the caller adds them from the grid and the item.
CellStyle textStyle(const GridText& text)
{
    CellStyle style;
    style.font = text.font;
    style.underline = text.flags & std::uint8_t(page::RunFlag::Underline);
    style.strikeOut = text.flags & std::uint8_t(page::RunFlag::StrikeOut);
    style.color = text.color;
    style.hAlign = text.hAlign;
    style.vAlign = text.vAlign;
    style.wrap = text.lines.size() > 1;
    return style;
}

} // namespace

GridPage buildGridPage(const page::PreparedPage& page, int pageIndex, const page::PreparedReport& report,
                       const GridColumns& columns, const GridOptions& options, int firstRow)
{
    GridPage out;
    out.pageIndex = pageIndex;
    out.firstRow = firstRow;

    const std::vector<GridPiece> pieces = gridPieces(page, options.keep);
    std::vector<double> rowValues;
    rowValues.reserve(pieces.size() * 2);
    for (const GridPiece& piece : pieces) {
        rowValues.push_back(piece.box.top());
        // A horizontal line stands at one y, so only its top is an edge.
        if (piece.kind != GridPiece::HorizontalLine)
            rowValues.push_back(piece.box.bottom());
    }
    PageGrid grid(clusterEdges(std::move(rowValues), options.tolerance), columns);
    if (grid.rows < 1 || grid.cols < 1)
        return out;

    std::vector<const GridPiece*> texts;
    std::vector<std::pair<Span, const GridPiece*>> pictures;
    for (const GridPiece& piece : pieces) {
        switch (piece.kind) {
        case GridPiece::Frame:
            grid.addFrame(piece);
            break;
        case GridPiece::HorizontalLine:
        case GridPiece::VerticalLine:
            grid.addLine(piece);
            break;
        case GridPiece::Picture: {
            const Span s = grid.spanOf(piece.box);
            // Marks the rows under a picture as used, so none of them is dropped and its anchor
            // row surely has a sheet row.
            std::fill(grid.used.begin() + s.r0, grid.used.begin() + s.r1, true);
            pictures.emplace_back(s, &piece);
            break;
        }
        case GridPiece::Text:
            texts.push_back(&piece);
            break;
        }
    }

    // Texts in reading order; the first to reach a cell owns it, a later one
    // there is added to its text, and a merge stops where another cell begins.
    std::vector<std::pair<Span, const GridPiece*>> ordered;
    for (const GridPiece* piece : texts)
        ordered.emplace_back(grid.spanOf(piece->box), piece);
    // The sort must be stable: texts that start in the same cell are joined in the order they have
    // here, which is then their order on the page.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.first.r0 != b.first.r0 ? a.first.r0 < b.first.r0 : a.first.c0 < b.first.c0;
    });
    // A merge also stops before a cell where another text starts.
    std::vector<bool> starts(std::size_t(grid.rows) * grid.cols, false);
    for (const auto& entry : ordered)
        starts[std::size_t(entry.first.r0) * grid.cols + entry.first.c0] = true;
    // The starting cell of a text carries its own mark in `starts`, so this is asked only about
    // cells beyond it.
    auto freeFor = [&](int r, int c) { return grid.ownerAt(r, c) < 0 && !starts[std::size_t(r) * grid.cols + c]; };
    std::vector<PlacedText> placed;
    for (const auto& [wanted, piece] : ordered) {
        const auto& item = std::get<page::TextItem>(page.items[std::size_t(piece->item)]);
        const GridText text = gridText(item, report);
        const QString joined = text.lines.join(u'\n');
        // Merges stop before marked cells, so an owner found here is a text that starts in this
        // very cell. The newcomer's lines go below it; the cell keeps the first text's link, font
        // and alignment but loses its value, which no longer stands for the whole text.
        if (const int owner = grid.ownerAt(wanted.r0, wanted.c0); owner >= 0) {
            GridCell& cell = placed[std::size_t(owner)].cell;
            cell.text += u'\n' + joined;
            cell.style.wrap = true;
            cell.value.reset();
            continue;
        }
        // Grows right along the top row first, then down by whole rows, so the merge stays a
        // rectangle. A text wanting 3 columns by 2 rows, with another starting in the second row's
        // third column, gets all 3 columns but only 1 row.
        Span s = wanted;
        s.c1 = s.c0 + 1;
        while (s.c1 < wanted.c1 && freeFor(s.r0, s.c1))
            ++s.c1;
        s.r1 = s.r0 + 1;
        while (s.r1 < wanted.r1) {
            bool free = true;
            for (int c = s.c0; c < s.c1 && free; ++c)
                free = freeFor(s.r1, c);
            if (!free)
                break;
            ++s.r1;
        }
        const int index = int(placed.size());
        for (int r = s.r0; r < s.r1; ++r) {
            // Each row of a merge is marked, so no row inside it is dropped and its span in page
            // rows is also its span in sheet rows.
            grid.used[r] = true;
            for (int c = s.c0; c < s.c1; ++c)
                grid.ownerAt(r, c) = index;
        }
        GridCell cell;
        cell.text = joined;
        cell.url = item.url;
        cell.value = item.value;
        cell.style = textStyle(text);
        cell.style.rotation = item.rotation;
        placed.push_back({s, std::move(cell)});
    }

    // The rows that stay and, for each, its sheet row.
    std::vector<int> sheetRow(grid.rows, -1);
    std::vector<int> kept;
    for (int r = 0; r < grid.rows; ++r) {
        // With firstRow 10 and only row 1 of 4 dropped, sheetRow becomes 10, -1, 11, 12 and kept
        // holds 0, 2, 3.
        if (options.emptyLines || grid.used[r]) {
            sheetRow[r] = firstRow + int(kept.size());
            kept.push_back(r);
        }
    }
    if (kept.empty())
        return out;

    // Top edges of the kept rows (and the bottom of the last): an edge of a
    // dropped row moves to the nearest kept row edge after it, the bottom of
    // the last kept row takes those below it.
    const int cols = grid.cols;
    std::vector<page::Stroke> edges(std::size_t(kept.size() + 1) * cols);
    for (std::size_t k = 0; k <= kept.size(); ++k) {
        // Range of page edges that fall together into kept edge k. With rows 0 and 3 kept of 5,
        // edge 0 takes page edge 0, edge 1 takes 1 to 3 and the bottom takes 4 and 5.
        const int from = k == 0 ? 0 : kept[k - 1] + 1;
        const int to = k == kept.size() ? grid.rows : kept[k];
        for (int c = 0; c < cols; ++c) {
            // Nearest to the kept edge first: the last row's bottom looks
            // down from it, every other edge up from it.
            const bool last = k == kept.size();
            for (int i = 0; i <= to - from; ++i) {
                const int e = last ? from + i : to - i;
                if (grid.top(e, c).visible()) {
                    edges[k * cols + c] = grid.top(e, c);
                    break;
                }
            }
        }
    }
    auto topOf = [&](std::size_t keptIndex, int c) -> const page::Stroke& { return edges[keptIndex * cols + c]; };

    std::vector<std::size_t> keptIndexOf(grid.rows, 0);
    for (std::size_t k = 0; k < kept.size(); ++k)
        keptIndexOf[kept[k]] = k;

    // Finds one stroke per side: the first visible one from the left or from the top, as a merged
    // cell has a single border on each side. Top and bottom come from the kept edges k0 and k1,
    // left and right straight from the page grid, past dropped rows.
    auto outerBorders = [&](const Span& s, std::size_t k0, std::size_t k1) {
        std::array<page::Stroke, 4> b{};
        for (int c = s.c0; c < s.c1; ++c) {
            if (!b[SideTop].visible())
                b[SideTop] = topOf(k0, c);
            if (!b[SideBottom].visible())
                b[SideBottom] = topOf(k1, c);
        }
        for (int r = s.r0; r < s.r1; ++r) {
            if (sheetRow[r] < 0)
                continue;
            if (!b[SideLeft].visible())
                b[SideLeft] = grid.left(r, s.c0);
            if (!b[SideRight].visible())
                b[SideRight] = grid.left(r, s.c1);
        }
        return b;
    };

    out.rows.reserve(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int r = kept[k];
        GridRow row;
        row.height = grid.rowEdges[r + 1] - grid.rowEdges[r];
        row.empty = !grid.used[r];
        for (int c = 0; c < cols; ++c) {
            const int owner = grid.ownerAt(r, c);
            if (owner >= 0) {
                const PlacedText& text = placed[std::size_t(owner)];
                // Positions a merge covers give no cell of their own; the text is written once, at
                // its top-left corner.
                if (text.span.r0 != r || text.span.c0 != c)
                    continue;
                GridCell cell = text.cell;
                cell.row = sheetRow[r];
                cell.column = c;
                cell.rowSpan = text.span.r1 - text.span.r0;
                cell.columnSpan = text.span.c1 - text.span.c0;
                cell.style.fill = grid.fillAt(r, c);
                // The last row of the span is a kept one, so one past its kept index is the edge
                // below the merge.
                cell.style.borders = outerBorders(text.span, k, keptIndexOf[text.span.r1 - 1] + 1);
                row.cells.push_back(std::move(cell));
                continue;
            }
            const Span one{r, r + 1, c, c + 1};
            const std::array<page::Stroke, 4> borders = outerBorders(one, k, k + 1);
            const QRgb fill = grid.fillAt(r, c);
            // A position without text becomes a cell only if it has a fill or a visible border;
            // the rest are left out of the row.
            if (qAlpha(fill) == 0 && std::none_of(borders.begin(), borders.end(), [](const page::Stroke& s) {
                    return s.visible();
                }))
                continue;
            GridCell cell;
            cell.row = sheetRow[r];
            cell.column = c;
            cell.style.fill = fill;
            cell.style.borders = borders;
            row.cells.push_back(std::move(cell));
        }
        out.rows.push_back(std::move(row));
    }

    for (const auto& [s, piece] : pictures) {
        GridPicture picture;
        picture.row = sheetRow[s.r0];
        picture.column = s.c0;
        picture.rowSpan = int(std::count_if(sheetRow.begin() + s.r0, sheetRow.begin() + s.r1, [](int r) {
            return r >= 0;
        }));
        picture.columnSpan = s.c1 - s.c0;
        // Measured from the clustered edges of the anchor cell, not from the page: a picture at x
        // 52 in a column that starts at 50 gets an offset of 2.
        picture.offset = QPointF(piece->box.left() - columns.edge(s.c0), piece->box.top() - grid.rowEdges[s.r0]);
        picture.size = piece->box.size();
        picture.box = piece->box;
        picture.item = piece->item;
        out.pictures.push_back(picture);
    }
    return out;
}

} // namespace sestava::exporting
