#pragma once
// The one grid builder of the table formats (spreadsheets, document tables,
// the HTML table, dot-matrix text). It turns a prepared page's positioned
// items into a grid, in one of two modes:
//
// Free grid (buildGridPage, forEachGridPage): every left/right edge of the
// kept items becomes a column edge and every top/bottom edge a row edge
// (edges closer than `tolerance` are one edge). A text fills the cell at its
// top-left corner and is merged over the columns and rows its box covers;
// frames give the cells under them a fill and borders on their sides; lines
// give borders to the cell edges they lie on. Pictures (images, paths,
// gradients, shapes other than rectangles) add their edges too but hold no
// cell: they are listed beside the rows, anchored at the cell of their
// top-left corner.
//
// Fixed cells (buildCharPage): the page is cut into character cells of
// 25.4/cpi x 25.4/lpi mm; text is placed character by character, frame sides
// and lines become line-drawing cells where no text is.
//
// Only the page model is read; fonts come from the report's font table.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace sestava::exporting {

enum class CellHAlign : std::uint8_t { Left, Centre, Right };
enum class CellVAlign : std::uint8_t { Top, Centre, Bottom };

// Which items go into the grid; a null function keeps every item.
using GridItemFilter = std::function<bool(const page::Item& item)>;

struct GridOptions {
    // True: rows that nothing covers (vertical gaps on the page) stay as
    // empty rows of their height. False: they are dropped; a border on a
    // dropped row's edge moves to the nearest kept row.
    bool emptyLines = true;
    // Edges closer than this (mm) are one edge.
    double tolerance = 1.0;
    GridItemFilter keep;
};

// Border order as page::FrameItem::sides: left, top, right, bottom.
enum GridSide { SideLeft = 0, SideTop = 1, SideRight = 2, SideBottom = 3 };

struct CellStyle {
    page::FontKey font; // family, size, bold, italic
    bool underline = false;
    bool strikeOut = false;
    QRgb color = 0xff000000; // text colour
    QRgb fill = 0;           // alpha 0: no fill
    CellHAlign hAlign = CellHAlign::Left;
    CellVAlign vAlign = CellVAlign::Top;
    bool wrap = false;  // the text has more than one line
    int rotation = 0;   // degrees anticlockwise: 0, 90, 180, 270
    std::array<page::Stroke, 4> borders{}; // outer borders of the (merged) cell
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// One cell, placed at its top-left grid position. A cell spanning several
// rows or columns is a merge; the positions it covers hold no other cell.
// A cell without text only carries style (fill, borders).
struct GridCell {
    int row = 0;    // row index in the sheet (see GridPage::firstRow)
    int column = 0; // column index in GridColumns
    int rowSpan = 1;
    int columnSpan = 1;
    QString text;          // lines joined by '\n'
    QString url;           // hyperlink of the text, empty for none
    // The value the text was made of (number, date, ...) with its number
    // format; none when the text is not one value or texts were joined here.
    page::SharedCellValue value;
    CellStyle style;
    bool isMerge() const { return rowSpan > 1 || columnSpan > 1; }
    bool hasContent() const { return !text.isEmpty(); }
};

// A picture over the grid: its anchor cell, where in that cell it starts
// and the cells it covers.
struct GridPicture {
    int row = 0;    // sheet row of its top-left corner
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QPointF offset; // mm from the anchor cell's top-left corner
    QSizeF size;    // mm
    QRectF box;     // mm on the page
    int item = -1;  // index into the page's items (image, path, gradient or shape)
};

struct GridRow {
    double height = 0.0; // mm
    bool empty = true;   // no text, picture or fill in it (kept with EmptyLines)
    std::vector<GridCell> cells; // cells that start in this row, by column
};

// The column edges shared by every page that goes into one sheet. Collect
// the edges of each such page (addPage), then read the columns.
class GridColumns {
public:
    explicit GridColumns(double tolerance = 1.0);
    void addPage(const page::PreparedPage& page, const GridItemFilter& keep = {});
    // Called once all pages are added (and by the readers below if not).
    void finish() const;

    int count() const;              // number of columns
    double left() const;            // mm of the first edge
    std::vector<double> widths() const; // mm, one per column
    // The edge index an x (mm) belongs to: the last edge at or left of it.
    int edgeAt(double x) const;
    double edge(int index) const; // mm of edge 0..count()
    double tolerance() const { return m_tolerance; }

private:
    double m_tolerance;
    mutable std::vector<double> m_raw;   // collected x values
    mutable std::vector<double> m_edges; // clustered
    mutable bool m_finished = false;
};

// One page's rows in the sheet. Cells use sheet row indices: rows[i] is the
// sheet row firstRow + i.
struct GridPage {
    int pageIndex = 0;  // 0-based page of the report
    int firstRow = 0;   // sheet row of rows[0]
    bool pageBreakBefore = false; // a new report page starts here (not the sheet's first page)
    std::vector<GridRow> rows;
    std::vector<GridPicture> pictures;
};

// Builds one page against columns that already hold its edges. `firstRow`
// is the sheet row the page starts at.
GridPage buildGridPage(const page::PreparedPage& page, int pageIndex, const page::PreparedReport& report,
                       const GridColumns& columns, const GridOptions& options, int firstRow = 0);

enum class GridSheets : std::uint8_t {
    OneSheet, // all pages one after another; each page after the first has pageBreakBefore
    PerPage,  // each page is a sheet of its own, with its own columns
};

struct GridSheetCallbacks {
    // A new sheet starts with these columns (once for OneSheet, per page for
    // PerPage). False stops (the format's error or a cancel).
    std::function<bool(const GridColumns& columns)> beginSheet;
    // The next page's rows, with the page they were built from (its items
    // hold the pictures). False stops.
    std::function<bool(const GridPage& grid, const page::PreparedPage& page)> page;
    // After each page read: (done, total) over the whole walk; OneSheet reads
    // the pages twice (edges first, then rows), so total is twice the pages.
    // False cancels.
    std::function<bool(int done, int total)> progress;
};

// Walks the report page by page from the page store (one decoded page at a
// time, so memory stays flat with the page count). False when a callback
// stopped it, or with a Czech message in `error` when a page cannot be read.
bool forEachGridPage(const page::PreparedReport& report, const GridOptions& options, GridSheets sheets,
                     const GridSheetCallbacks& callbacks, QString* error);

// ---- fixed character cells -------------------------------------------------

enum CharFlag : std::uint8_t { CharBold = 1, CharItalic = 2, CharUnderline = 4 };

// Line-drawing connections of a cell: a line leaves the cell's centre
// towards each set side; the Double bits make that direction's line double.
enum CharLine : std::uint8_t {
    LineLeft = 1,
    LineRight = 2,
    LineUp = 4,
    LineDown = 8,
    LineDoubleHorizontal = 16,
    LineDoubleVertical = 32,
};

struct CharCell {
    char32_t ch = 0;         // 0: nothing printed (a space)
    std::uint8_t flags = 0;  // CharFlag bits
    std::uint8_t lines = 0;  // CharLine bits; drawn only where ch is 0
    friend bool operator==(const CharCell&, const CharCell&) = default;
};

struct CharPage {
    int columns = 0;
    int rows = 0; // may exceed the rows the page holds when its text needed more
    std::vector<CharCell> cells; // row by row
    const CharCell& at(int row, int column) const { return cells[std::size_t(row) * columns + column]; }
    CharCell& at(int row, int column) { return cells[std::size_t(row) * columns + column]; }
    // The row as text: characters, spaces for empty cells, no line drawing,
    // trailing spaces cut.
    QString rowText(int row) const;
};

struct CharGridOptions {
    double cpi = 10.0; // characters per inch
    double lpi = 6.0;  // lines per inch
    GridItemFilter keep;
};

// The page on the character grid: as many columns and rows as fit the page
// (a part cell at the right or bottom counts). Text is placed line by line, by
// its alignment in its box (left from its start, right to its end, centred on
// its centre), shifted in where it would run past the page's side, in
// reading order (rows, then left to right). Nothing is overprinted, and
// every text keeps the row and column it has on the page: a text that runs
// on from the left into the cells of a line (wider at the grid's pitch than
// in its box) is cut a space before that line, as a printed table's column
// cuts what is too wide for it, so that no value ever stands beside another
// row's text (a finer pitch, CharsPerInch, prints more of it). A line whose
// cells hold a text that starts at or right of it goes to the nearest row
// where its cells are free of text, below first, and never at or above the
// row of the line before it in the same text; where no such row is left the
// page grows by rows at its
// bottom, so every line still prints, in order. Text wins over lines on its row: cells a text holds
// (spaces between its words too) draw no line, and a horizontal line that
// runs into or through text on its row is left out on that row (column
// lines stay).
CharPage buildCharPage(const page::PreparedPage& page, const page::PreparedReport& report,
                       const CharGridOptions& options);

} // namespace sestava::exporting
