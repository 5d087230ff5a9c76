#include "export/grid/grid_builder.h"
#include "export/grid/grid_pieces.h"
#include "export/grid/grid_text.h"

#include <algorithm>
#include <cmath>

namespace sestava::exporting {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;

int cellsIn(double length, double cell)
{
    return std::max(0, int(std::ceil(length / cell - 1e-6)));
}

class CharCanvas {
public:
    CharCanvas(CharPage& page, double cellWidth, double cellHeight)
        : m_page(page), m_width(cellWidth), m_height(cellHeight), m_taken(page.cells.size(), false),
          m_runStart(page.cells.size(), -1)
    {
    }

    int column(double x) const { return std::clamp(int(std::floor(x / m_width)), 0, m_page.columns - 1); }
    int row(double y) const { return std::clamp(int(std::floor(y / m_height)), 0, m_page.rows - 1); }

    void horizontal(double y, double x0, double x1, const page::Stroke& stroke)
    {
        const int r = row(y);
        const int c0 = column(x0);
        const int c1 = column(x1);
        const std::uint8_t doubled = stroke.style == page::LineStyle::Double ? LineDoubleHorizontal : 0;
        for (int c = c0; c <= c1; ++c) {
            std::uint8_t bits = doubled;
            if (c > c0 || c0 == c1)
                bits |= LineLeft;
            if (c < c1 || c0 == c1)
                bits |= LineRight;
            m_page.at(r, c).lines |= bits;
        }
    }

    void vertical(double x, double y0, double y1, const page::Stroke& stroke)
    {
        const int c = column(x);
        const int r0 = row(y0);
        const int r1 = row(y1);
        const std::uint8_t doubled = stroke.style == page::LineStyle::Double ? LineDoubleVertical : 0;
        for (int r = r0; r <= r1; ++r) {
            std::uint8_t bits = doubled;
            if (r > r0 || r0 == r1)
                bits |= LineUp;
            if (r < r1 || r0 == r1)
                bits |= LineDown;
            m_page.at(r, c).lines |= bits;
        }
    }

    // Places one line of text, wanted on row `wanted` from column `start`,
    // on the nearest row where the cells it covers hold no text (below
    // first), never at or above row `after`; the page grows by a row when
    // none is free. Returns the row used, or `after` for a blank line.
    int text(int wanted, int after, int start, const QString& line, std::uint8_t flags)
    {
        const QList<uint> chars = line.toUcs4();
        const auto printed = [](uint ch) { return ch != uint(U' '); };
        const auto first = std::find_if(chars.begin(), chars.end(), printed);
        if (first == chars.end())
            return after;
        const int from = int(first - chars.begin());
        const int to = int(std::find_if(chars.rbegin(), chars.rend(), printed).base() - chars.begin()) - 1;
        // Shifted in rather than cut at the page's right or left edge.
        start = std::min(start, m_page.columns - 1 - to);
        start = std::max(start, -from);
        const int low = after + 1;
        wanted = std::max(std::min(wanted, m_page.rows - 1), low);
        int r = wanted;
        if (wanted >= m_page.rows || !cutOverflow(wanted, start + from, start + to))
            r = freeRow(wanted, low, start + from, start + to);
        for (int i = from; i <= to; ++i) {
            const int c = start + i;
            if (c < 0 || c >= m_page.columns)
                continue;
            taken(r, c) = true;
            m_runStart[std::size_t(r) * m_page.columns + c] = start + from;
            if (chars[i] != uint(U' ')) {
                m_page.at(r, c).ch = char32_t(chars[i]);
                m_page.at(r, c).flags = flags;
            }
        }
        return r;
    }

    // Text wins over lines on its row: cells a text run holds (its inner
    // spaces too) lose their lines, and a horizontal line that runs into or
    // through text on its row is left out there; column lines stay.
    void settleLines()
    {
        constexpr std::uint8_t horizontal = LineLeft | LineRight | LineDoubleHorizontal;
        const auto textAt = [&](int r, int c) { return c >= 0 && c < m_page.columns && taken(r, c); };
        for (int r = 0; r < m_page.rows; ++r) {
            for (int c = 0; c < m_page.columns;) {
                if (!(m_page.at(r, c).lines & (LineLeft | LineRight))) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end + 1 < m_page.columns && (m_page.at(r, end + 1).lines & (LineLeft | LineRight)))
                    ++end;
                bool meetsText = textAt(r, c - 1) || textAt(r, end + 1);
                for (int i = c; i <= end && !meetsText; ++i)
                    meetsText = taken(r, i);
                if (meetsText)
                    for (int i = c; i <= end; ++i)
                        m_page.at(r, i).lines &= std::uint8_t(~horizontal);
                c = end + 1;
            }
            for (int c = 0; c < m_page.columns; ++c)
                if (taken(r, c))
                    m_page.at(r, c).lines = 0;
        }
    }

    double cellWidth() const { return m_width; }
    double cellHeight() const { return m_height; }

private:
    std::vector<bool>::reference taken(int r, int c) { return m_taken[std::size_t(r) * m_page.columns + c]; }
    bool taken(int r, int c) const { return m_taken[std::size_t(r) * m_page.columns + c]; }
    int runStart(int r, int c) const { return m_runStart[std::size_t(r) * m_page.columns + c]; }

    bool rowFree(int r, int c0, int c1) const
    {
        for (int c = std::max(0, c0); c <= std::min(m_page.columns - 1, c1); ++c)
            if (taken(r, c))
                return false;
        return true;
    }

    // A text that ran on from the left into the cells c0..c1 (wider at the
    // grid's pitch than in its box) is cut a space before c0, so that every
    // text keeps its row and column and no value stands beside another
    // row's text; pushing the line right instead moves the values after it
    // along until one has to leave its row. False, nothing cut, when a text that starts at or right
    // of c0 holds one of the cells: the line then moves to a free row.
    bool cutOverflow(int r, int c0, int c1)
    {
        const int last = std::min(m_page.columns - 1, c1);
        for (int c = std::max(0, c0); c <= last; ++c)
            if (taken(r, c) && runStart(r, c) >= c0)
                return false;
        for (int c = std::max(0, c0 - 1); c <= last; ++c) {
            if (!taken(r, c))
                continue;
            const int owner = runStart(r, c);
            for (int k = std::max(c, owner + 1); k < m_page.columns && taken(r, k) && runStart(r, k) == owner; ++k) {
                taken(r, k) = false;
                m_runStart[std::size_t(r) * m_page.columns + k] = -1;
                m_page.at(r, k) = CharCell{};
            }
        }
        return rowFree(r, c0, c1);
    }

    int freeRow(int wanted, int low, int c0, int c1)
    {
        for (int d = 0; wanted + d < m_page.rows || wanted - d >= low; ++d) {
            if (wanted + d < m_page.rows && rowFree(wanted + d, c0, c1))
                return wanted + d;
            if (d > 0 && wanted - d >= low && wanted - d < m_page.rows && rowFree(wanted - d, c0, c1))
                return wanted - d;
        }
        const int r = std::max(m_page.rows, low);
        m_page.rows = r + 1;
        m_page.cells.resize(std::size_t(m_page.rows) * std::size_t(m_page.columns));
        m_taken.resize(m_page.cells.size());
        m_runStart.resize(m_page.cells.size(), -1);
        return r;
    }

    CharPage& m_page;
    double m_width;
    double m_height;
    std::vector<bool> m_taken;   // cells held by text, row by row
    std::vector<int> m_runStart; // first column of the text line holding a cell
};

void placeText(CharCanvas& canvas, const page::TextItem& item, const page::PreparedReport& report)
{
    const GridText text = gridText(item, report);
    std::uint8_t flags = 0;
    if (text.font.bold)
        flags |= CharBold;
    if (text.font.italic)
        flags |= CharItalic;
    if (text.flags & std::uint8_t(page::RunFlag::Underline))
        flags |= CharUnderline;
    const QRectF box = item.box.normalized();
    const double em = text.font.sizePt * mmPerPoint;
    const bool laidOut = item.rotation == 0 && text.lineSpans.size() == std::size_t(text.lines.size());
    int row = -1;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QString& line = text.lines[i];
        const int length = int(line.toUcs4().size());
        double left = box.left();
        double right = box.right();
        double middle = box.top() + (double(i) + 0.5) * em * 1.2;
        if (laidOut) {
            left = box.left() + text.lineSpans[std::size_t(i)].first;
            right = box.left() + text.lineSpans[std::size_t(i)].second;
            middle = box.top() + text.baselines[std::size_t(i)] - 0.3 * em;
        }
        int start = int(std::lround(left / canvas.cellWidth()));
        if (text.hAlign == CellHAlign::Right)
            start = int(std::lround(right / canvas.cellWidth())) - length;
        else if (text.hAlign == CellHAlign::Centre)
            start = int(std::lround((left + right) / 2.0 / canvas.cellWidth() - length / 2.0));
        row = canvas.text(int(std::floor(middle / canvas.cellHeight())), row, start, line, flags);
    }
}

} // namespace

QString CharPage::rowText(int row) const
{
    QString out;
    for (int c = 0; c < columns; ++c) {
        const char32_t ch = at(row, c).ch;
        if (ch == 0)
            out += u' ';
        else
            out += QString::fromUcs4(&ch, 1);
    }
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

CharPage buildCharPage(const page::PreparedPage& page, const page::PreparedReport& report,
                       const CharGridOptions& options)
{
    const double cellWidth = 25.4 / std::max(options.cpi, 0.1);
    const double cellHeight = 25.4 / std::max(options.lpi, 0.1);
    CharPage out;
    out.columns = cellsIn(page.size.width(), cellWidth);
    out.rows = cellsIn(page.size.height(), cellHeight);
    out.cells.resize(std::size_t(out.columns) * std::size_t(out.rows));
    if (out.cells.empty())
        return out;

    CharCanvas canvas(out, cellWidth, cellHeight);
    const std::vector<GridPiece> pieces = gridPieces(page, options.keep);
    for (const GridPiece& piece : pieces) {
        const QRectF& b = piece.box;
        switch (piece.kind) {
        case GridPiece::Frame:
            if (piece.sides[SideTop].visible())
                canvas.horizontal(b.top(), b.left(), b.right(), piece.sides[SideTop]);
            if (piece.sides[SideBottom].visible())
                canvas.horizontal(b.bottom(), b.left(), b.right(), piece.sides[SideBottom]);
            if (piece.sides[SideLeft].visible())
                canvas.vertical(b.left(), b.top(), b.bottom(), piece.sides[SideLeft]);
            if (piece.sides[SideRight].visible())
                canvas.vertical(b.right(), b.top(), b.bottom(), piece.sides[SideRight]);
            break;
        case GridPiece::HorizontalLine:
            canvas.horizontal(b.top(), b.left(), b.right(), piece.stroke);
            break;
        case GridPiece::VerticalLine:
            canvas.vertical(b.left(), b.top(), b.bottom(), piece.stroke);
            break;
        case GridPiece::Text:
        case GridPiece::Picture:
            break;
        }
    }
    // In reading order, so a text pushed aside makes way after the texts before it.
    std::vector<const GridPiece*> texts;
    for (const GridPiece& piece : pieces)
        if (piece.kind == GridPiece::Text)
            texts.push_back(&piece);
    std::stable_sort(texts.begin(), texts.end(), [&](const GridPiece* a, const GridPiece* b) {
        const int rowA = int(std::floor(a->box.top() / cellHeight));
        const int rowB = int(std::floor(b->box.top() / cellHeight));
        return rowA != rowB ? rowA < rowB : a->box.left() < b->box.left();
    });
    for (const GridPiece* piece : texts)
        placeText(canvas, std::get<page::TextItem>(page.items[std::size_t(piece->item)]), report);
    canvas.settleLines();
    return out;
}

} // namespace sestava::exporting
