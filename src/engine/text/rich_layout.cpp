/*
 * Stacks the blocks of a rich document from top to bottom and collects runs, cell boxes and cut
 * positions in one result. layoutRichText keeps the running y and the gap owed before the next
 * block; RichLayouter places one paragraph or table at the given y, appends to the shared result
 * and returns the height used. Tables lay their cells out with the same paragraph code, but
 * without its cuts. Blocks have to be handled in document order for the cuts to ascend.
 */
#include "text/rich_text.h"

#include <algorithm>

namespace sestava::text {

namespace {

constexpr double indentStep = 6.0;    // mm per list level
constexpr double markerGap = 1.5;     // mm between a list marker and its text
constexpr double paragraphGap = 1.5;  // mm after a paragraph or a table
constexpr double itemGap = 0.5;       // mm after a list item or a paragraph in a cell
constexpr double cellPadding = 1.0;   // mm inside a table cell

class RichLayouter {
public:
    RichLayouter(const RichLayoutSpec& spec, page::PreparedReport& fonts, LaidOutRichText& out)
        : m_spec(spec)
        , m_fonts(fonts)
        , m_out(out)
    {
    }

    // Lays `p` out with its top at `y` in a column from `x`, `width` wide;
    // returns its height. Line bottoms become cuts when `cuts` is set.
    double paragraph(const RichParagraph& p, double x, double width, double y, bool cuts)
    {
        const double indent = p.level * indentStep;
        LayoutSpec spec;
        // Deep nesting in a narrow column could leave nothing, so at least 1 mm remains.
        spec.width = std::max(1.0, width - indent);
        spec.hAlign = p.align;
        spec.lineSpacing = p.lineSpacing > 0.0 ? p.lineSpacing : m_spec.lineSpacing;
        LaidOutText laid = layoutText(p.spans, spec, m_fonts);
        if (laid.runs.empty())
            return laid.contentHeight;
        // Read before the loop, which shifts the baselines by y and moves the runs away; the
        // marker needs the unshifted value.
        const double firstBaseline = laid.runs.front().baseline;
        for (page::TextRun& run : laid.runs) {
            run.x += x + indent;
            run.baseline += y;
            m_out.runs.push_back(std::move(run));
        }
        if (cuts) {
            for (double bottom : laid.lineBottoms)
                m_out.cuts.push_back(y + bottom);
        }
        // Half a step as the limit avoids an exact comparison of doubles: level 0 gives 0 and
        // level 1 gives 6, against 3.
        if (!p.marker.isEmpty() && indent > indentStep / 2.0) {
            // The marker takes font and colour from the item's first span, but not its underline,
            // strike-out or raised position. There is a span to take, as the paragraph produced
            // runs.
            Span marker = p.spans.front();
            marker.text = p.marker;
            marker.flags = 0;
            marker.script = 0;
            LayoutSpec markerSpec;
            // The box is 4.5 mm wide and right-aligned. At level 2 it spans 6 to 10.5 mm from x,
            // and the text starts at 12.
            markerSpec.width = indentStep - markerGap;
            markerSpec.hAlign = HAlign::Right;
            markerSpec.wordWrap = false;
            for (page::TextRun& run : layoutText({marker}, markerSpec, m_fonts).runs) {
                run.x += x + indent - indentStep;
                run.baseline = y + firstBaseline;
                m_out.runs.push_back(std::move(run));
            }
        }
        return laid.contentHeight;
    }

    // Lays the table out in equal columns and returns its height. The longest row sets the number
    // of columns: with rows of 2 and 4 cells in 120 mm each column is 30 mm, and the short row
    // leaves its right half without boxes.
    double table(const RichTable& t, double x, double width, double y)
    {
        std::size_t columns = 0;
        for (const auto& row : t.rows)
            columns = std::max(columns, row.size());
        if (columns == 0)
            return 0.0;
        const double columnWidth = width / double(columns);
        const double top = y;
        for (const auto& row : t.rows) {
            double rowHeight = 0.0;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const double cellX = x + double(c) * columnWidth;
                double cellY = y + cellPadding;
                for (std::size_t k = 0; k < row[c].size(); ++k) {
                    if (k > 0)
                        cellY += itemGap;
                    // No cuts from inside a cell: a line end there may fall in the middle of a
                    // line in the neighbouring cell.
                    cellY += paragraph(row[c][k], cellX + cellPadding, columnWidth - 2.0 * cellPadding, cellY, false);
                }
                // One paragraph 4 mm high makes the row 6 mm: padding, text, padding.
                rowHeight = std::max(rowHeight, cellY - y + cellPadding);
            }
            rowHeight = std::max(rowHeight, 2.0 * cellPadding);
            // Boxes wait until the whole row is measured, because they all share the height of the
            // tallest cell.
            for (std::size_t c = 0; c < row.size(); ++c)
                m_out.cells.push_back({QRectF(x + double(c) * columnWidth, y, columnWidth, rowHeight), t.border});
            y += rowHeight;
            m_out.cuts.push_back(y);
        }
        return y - top;
    }

private:
    const RichLayoutSpec& m_spec;
    page::PreparedReport& m_fonts;
    LaidOutRichText& m_out;
};

} // namespace

LaidOutRichText layoutRichText(const RichDocument& document, const RichLayoutSpec& spec, page::PreparedReport& fonts)
{
    LaidOutRichText out;
    RichLayouter layouter(spec, fonts, out);
    const double x = spec.padding.left();
    const double width = std::max(1.0, spec.width - spec.padding.left() - spec.padding.right());
    double y = spec.padding.top();
    double gap = 0.0;
    for (const RichBlock& block : document.blocks) {
        // A page cut after a block takes the gap below it along, so the
        // next page starts with text.
        if (gap > 0.0 && !out.cuts.empty() && out.cuts.back() == y)
            out.cuts.back() += gap;
        if (const auto* p = std::get_if<RichParagraph>(&block)) {
            const double h = layouter.paragraph(*p, x, width, y + gap, true);
            // A block without height moves nothing and leaves the pending gap as it was, so gaps
            // do not add up around it.
            if (h > 0.0) {
                // The gap is added only when another block follows. With 2 mm top padding, a 10 mm
                // paragraph outside a list puts the next block at 13.5.
                y += gap + h;
                gap = p->level > 0 ? itemGap : paragraphGap;
            }
        } else {
            const double h = layouter.table(std::get<RichTable>(block), x, width, y + gap);
            if (h > 0.0) {
                y += gap + h;
                gap = paragraphGap;
            }
        }
    }
    out.contentHeight = y + spec.padding.bottom();
    return out;
}

} // namespace sestava::text
