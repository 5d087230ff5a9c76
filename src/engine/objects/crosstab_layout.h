#pragma once
// A cross-table laid out as slices, one below the other: for each block of
// columns that fits the object's width, its column headers, its rows and
// its total row. A part of the table printed on one page starts at one of
// them; when that is no header, the block's headers are printed again above
// it and its row shows all its row headers.

#include "objects/crosstab_table.h"
#include "model/value_types.h"
#include "page/prepared_report.h"
#include "script/display_format.h"
#include "text/text_layout.h"

#include <QColor>
#include <QPointF>

#include <vector>

namespace sestava {

struct ObjectOutput;

struct CrossTabCellLook {
    page::FontKey font;
    std::uint8_t flags = 0;
    QRgb color = 0xff000000;
    QColor fill;
    text::HAlign align = text::HAlign::Left;
};

struct CrossTabLook {
    QString object;
    QStringList rowFields;
    QStringList columnFields;
    CrossTabCellLook header;
    CrossTabCellLook cell;
    CrossTabCellLook total;
    Frame frame;
    script::DisplayFormat format;
    QString totalCaption;
    double width = 0.0;
    double rowHeaderWidth = 0.0;
    double columnWidth = 0.0;
    double rowHeight = 0.0;
    bool rowTotals = true;
    bool columnTotals = true;
};

struct CrossTabSlice {
    int block = 0;
    bool header = false;
    double top = 0.0;    // in the whole table
    double height = 0.0;
    double gap = 0.0;    // blank above a later block's headers, left out at the top of a part
    // Boxes relative to the slice's top and the table's left.
    std::vector<page::Item> items;
    // A row's outer row headers that repeat the row above: printed only
    // where the row begins a part.
    std::vector<page::Item> repeatedLabels;
};

struct CrossTabLayout {
    std::vector<CrossTabSlice> slices;
    std::vector<std::size_t> blockHeaders; // slice of each block's headers
    double width = 0.0;
};

CrossTabLayout layOutCrossTab(const CrossTabTable& table, const CrossTabLook& look, page::PreparedReport& fonts);

// Tops of the slices from `first` on within the part that starts there
// (after the headers printed again), and the part's height at the end.
std::vector<double> partTops(const CrossTabLayout& layout, std::size_t first);

// The part from slice `first` to the end at `origin` into `out`: items,
// box and the places where it may be cut (after each row).
void renderCrossTab(const CrossTabLayout& layout, std::size_t first, QPointF origin, ObjectOutput& out);

} // namespace sestava
