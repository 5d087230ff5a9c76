/*
 * Turns a gathered cross-table into page items in two stages. layOutCrossTab() cuts the table into
 * blocks of columns that fit the width, each a header slice followed by row slices and perhaps a
 * totals slice, with items placed relative to their own slice. renderCrossTab() then places the
 * slices from a given one onwards, with positions from partTops(), and can be called again for
 * what remains after a page cut. Every slice also keeps its top in the whole table, by which a
 * part is found again.
 */
#include "objects/crosstab_layout.h"

#include "fill/band_output.h"
#include "fill/object_filler.h"
#include "objects/cell_value.h"
#include "objects/frame_output.h"

#include <algorithm>

namespace sestava {

namespace {

constexpr double epsilon = 0.001; // mm

// Makes the items of single cells. It holds references, so the look and the report must outlive
// it.
class SliceBuilder {
public:
    SliceBuilder(const CrossTabLook& look, page::PreparedReport& fonts) : m_look(look), m_fonts(fonts) {}

    // A framed cell with its text; the text goes to `textTo` when given.
    void cell(std::vector<page::Item>& items, const QRectF& box, const QString& text, const CrossTabCellLook& look,
              std::vector<page::Item>* textTo = nullptr, page::SharedCellValue value = {}) const
    {
        // The frame goes to `items` even when the text goes elsewhere, so a cell with a suppressed
        // label keeps its lines.
        if (hasFrameOrFill(m_look.frame, look.fill))
            items.emplace_back(frameItem(m_look.frame, look.fill, box, m_look.object));
        if (text.isEmpty())
            return;
        text::Span span;
        span.text = text;
        span.font = look.font;
        span.color = look.color;
        span.flags = look.flags;
        text::LayoutSpec spec;
        spec.width = box.width();
        spec.height = box.height();
        spec.padding = QMarginsF(0.5, 0.3, 0.5, 0.3);
        spec.hAlign = look.align;
        spec.vAlign = text::VAlign::Center;
        spec.wordWrap = false;
        page::TextItem item;
        item.box = box;
        item.object = m_look.object;
        item.runs = text::layoutText({span}, spec, m_fonts).runs;
        item.value = std::move(value);
        if (!item.runs.empty())
            (textTo ? *textTo : items).emplace_back(std::move(item));
    }

private:
    const CrossTabLook& m_look;
    page::PreparedReport& m_fonts;
};

QString keyText(const QVariant& value)
{
    return script::formatValue(value, script::DisplayFormat());
}

// Compares the outer levels: (A, x) and (A, y) agree for one level and differ for two.
bool samePrefix(const CrossKey& a, const CrossKey& b, std::size_t levels)
{
    for (std::size_t i = 0; i < levels && i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

CrossTabLayout layOutCrossTab(const CrossTabTable& table, const CrossTabLook& look, page::PreparedReport& fonts)
{
    const SliceBuilder build(look, fonts);
    const std::vector<CrossKey>& rows = table.rowKeys();
    const std::vector<CrossKey>& columns = table.columnKeys();
    const std::size_t rowLevels = std::size_t(look.rowFields.size());
    const std::size_t columnLevels = std::size_t(look.columnFields.size());
    const double headersWidth = double(rowLevels) * look.rowHeaderWidth;
    const double rh = look.rowHeight;
    const double cw = look.columnWidth;
    // The total column counts as one more column of the last block.
    const int columnCount = int(columns.size()) + (look.rowTotals ? 1 : 0);
    // With a width of 180, headers of 60 and columns of 25, 4.8 gives 4 columns. The epsilon keeps
    // a column that fits exactly from being lost to rounding. At least one is taken, even if it
    // passes the width, or the loop below would not advance.
    const int perBlock = std::max(1, int((look.width - headersWidth + epsilon) / cw));

    CrossTabLayout layout;
    double top = 0.0;
    // Nine columns and a total at 4 per block give blocks of 4, 4 and 2.
    for (int first = 0, block = 0; first < columnCount; first += perBlock, ++block) {
        const int end = std::min(columnCount, first + perBlock);
        const auto columnX = [&](int c) { return headersWidth + double(c - first) * cw; };
        const auto isTotal = [&](int c) { return c == int(columns.size()); };
        layout.width = std::max(layout.width, columnX(end));

        CrossTabSlice header;
        header.block = block;
        header.header = true;
        // A blank row before later blocks; it belongs to the header slice so that a part starting
        // there can leave it out.
        header.gap = block > 0 ? rh : 0.0;
        header.top = top;
        header.height = header.gap + double(std::max<std::size_t>(columnLevels, 1)) * rh;
        const double y0 = header.gap;
        // The bottom header row holds the row fields' names, and the corner above it the column
        // fields'. Needs at least one column level; CrossTabFiller does not lay out a table
        // without column fields.
        const double lastRow = y0 + double(columnLevels - 1) * rh;
        if (columnLevels > 1)
            build.cell(header.items, QRectF(0, y0, headersWidth, lastRow - y0), look.columnFields.join(QStringLiteral(" / ")),
                       look.header);
        for (std::size_t j = 0; j < rowLevels; ++j)
            build.cell(header.items, QRectF(double(j) * look.rowHeaderWidth, lastRow, look.rowHeaderWidth, rh),
                       look.rowFields[qsizetype(j)], look.header);
        for (std::size_t level = 0; level < columnLevels; ++level) {
            for (int c = first; c < end && !isTotal(c);) {
                int span = 1;
                // Joins neighbours that agree on this level and all outer ones: (2023, Q1), (2023,
                // Q2), (2024, Q1) give 2023 over two columns and 2024 over one, while each Q1
                // stays separate. A run ends at the block's edge, so its heading is repeated in
                // the next block.
                while (c + span < end && !isTotal(c + span)
                       && samePrefix(columns[std::size_t(c)], columns[std::size_t(c + span)], level + 1))
                    ++span;
                build.cell(header.items, QRectF(columnX(c), y0 + double(level) * rh, double(span) * cw, rh),
                           keyText(columns[std::size_t(c)][level]), look.header);
                c += span;
            }
        }
        // The total column can only be last, so this is true just in the final block; its caption
        // covers all header levels.
        if (isTotal(end - 1))
            build.cell(header.items, QRectF(columnX(end - 1), y0, cw, double(columnLevels) * rh), look.totalCaption,
                       look.header);
        // Taken before the push, so it is the header's own index; the entries run parallel to
        // block numbers.
        layout.blockHeaders.push_back(layout.slices.size());
        top += header.height;
        layout.slices.push_back(std::move(header));

        const auto valueCells = [&](CrossTabSlice& slice, const auto& valueOf, const auto& totalOf, bool totalRow) {
            for (int c = first; c < end; ++c) {
                const bool total = totalRow || isTotal(c);
                // The total column lies one past the keys, so valueOf must not be asked for it. In
                // the totals row totalOf gives the grand total.
                const QVariant value = isTotal(c) ? totalOf() : valueOf(c);
                const QString printed = script::formatValue(value, look.format);
                build.cell(slice.items, QRectF(columnX(c), 0, cw, rh), printed, total ? look.total : look.cell, nullptr,
                           cellValue(value, printed, look.format, look.format.pattern));
            }
        };
        for (std::size_t r = 0; r < rows.size(); ++r) {
            CrossTabSlice row;
            row.block = block;
            row.top = top;
            row.height = rh;
            for (std::size_t j = 0; j < rowLevels; ++j) {
                // For rows (A, x) and (A, y) the second A is kept aside and printed only if a part
                // begins at that row. The innermost label is always printed.
                const bool repeats = j + 1 < rowLevels && r > 0 && samePrefix(rows[r - 1], rows[r], j + 1);
                build.cell(row.items, QRectF(double(j) * look.rowHeaderWidth, 0, look.rowHeaderWidth, rh),
                           keyText(rows[r][j]), look.header, repeats ? &row.repeatedLabels : nullptr);
            }
            valueCells(
                row, [&](int c) { return table.cell(int(r), c); }, [&] { return table.rowTotal(int(r)); }, false);
            top += rh;
            layout.slices.push_back(std::move(row));
        }
        // Every block ends with totals for its own columns.
        if (look.columnTotals) {
            CrossTabSlice totals;
            totals.block = block;
            totals.top = top;
            totals.height = rh;
            build.cell(totals.items, QRectF(0, 0, headersWidth, rh), look.totalCaption, look.header);
            valueCells(
                totals, [&](int c) { return table.columnTotal(c); }, [&] { return table.grandTotal(); }, true);
            top += rh;
            layout.slices.push_back(std::move(totals));
        }
    }
    return layout;
}

// Tops measured from the start of a part, plus one last entry for its height. With a header of 10
// and two rows of 5, a part from slice 0 gives 0, 10, 15, 20; one from the second row gives 10,
// 15, because the header is printed again above it.
std::vector<double> partTops(const CrossTabLayout& layout, std::size_t first)
{
    std::vector<double> tops;
    if (first >= layout.slices.size())
        return tops;
    const CrossTabSlice& start = layout.slices[first];
    double y = 0.0;
    if (!start.header) {
        const CrossTabSlice& header = layout.slices[layout.blockHeaders[std::size_t(start.block)]];
        y = header.height - header.gap;
    }
    for (std::size_t s = first; s < layout.slices.size(); ++s) {
        const CrossTabSlice& slice = layout.slices[s];
        tops.push_back(y);
        // The gap is left out just for the slice that opens the part; later headers keep theirs.
        y += slice.height - (s == first ? slice.gap : 0.0);
    }
    tops.push_back(y);
    return tops;
}

void renderCrossTab(const CrossTabLayout& layout, std::size_t first, QPointF origin, ObjectOutput& out)
{
    const std::vector<double> tops = partTops(layout, first);
    out.box = QRectF(origin, QSizeF(layout.width, tops.empty() ? 0.0 : tops.back()));
    if (tops.empty())
        return;
    const auto put = [&](const std::vector<page::Item>& items, double y) {
        for (const page::Item& item : items) {
            // A copy is moved, since the layout must stay unchanged for rendering the next part.
            page::Item placed = item;
            translateItem(placed, origin + QPointF(0.0, y));
            out.items.push_back(std::move(placed));
        }
    };
    const CrossTabSlice& start = layout.slices[first];
    if (!start.header) {
        const CrossTabSlice& header = layout.slices[layout.blockHeaders[std::size_t(start.block)]];
        // Raised by the gap, so the repeated header begins at the part's top, in step with
        // partTops().
        put(header.items, -header.gap);
        // The opening row shows the outer labels it had left to the row above, which is now in an
        // earlier part.
        put(start.repeatedLabels, tops[0]);
    }
    // Its top in the whole table: the cut points are kept in its frame.
    out.cutAway = start.top;
    for (std::size_t s = first; s < layout.slices.size(); ++s) {
        const CrossTabSlice& slice = layout.slices[s];
        const std::size_t i = s - first;
        // An opening header is raised by its gap as well, because its items were placed below it.
        put(slice.items, tops[i] - (s == first ? slice.gap : 0.0));
        // Never below a block's headers alone.
        if (s + 1 < layout.slices.size() && !slice.header)
            out.splitPoints.push_back(tops[i + 1] + out.cutAway);
    }
}

} // namespace sestava
