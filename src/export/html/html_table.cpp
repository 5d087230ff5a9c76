/*
 * Turns a report into HTML tables and writes each to the device as soon as it is complete. write()
 * runs the grid builder over the pages: its sheet callback stores the column widths in m_widths
 * and opens the table, then its page callback has writePage() add the rows and close it. That
 * order matters, because writePage() takes its column count from m_widths. cellStyle() gives each
 * cell its inline CSS and appendPictures() adds graphics as inline SVG, both into a string that
 * reaches the device only when the page has succeeded.
 */
#include "export/html/html_table.h"

#include "export/html/html_text.h"
#include "export/svg/style_table.h"
#include "export/svg/svg_markup.h"

#include <QXmlStreamWriter>

#include <map>
#include <numeric>

namespace sestava::exporting::html {

using namespace Qt::StringLiterals;

namespace {

QString mm(double value)
{
    return svg::number(value) + u"mm"_s;
}

// Builds the CSS shorthand for one border. CSS has no dash-dot lines, so those styles fall back to
// plain dashes. A double line of 0.2 mm is widened to 0.8 mm, which is 0.8 × 96 / 25.4, or about
// 3.02 CSS pixels.
QString borderStyle(const page::Stroke& stroke)
{
    const char* line = "solid";
    switch (stroke.style) {
    case page::LineStyle::Solid: break;
    case page::LineStyle::Dot: line = "dotted"; break;
    case page::LineStyle::Double: line = "double"; break;
    case page::LineStyle::Dash:
    case page::LineStyle::DashDot:
    case page::LineStyle::DashDotDot: line = "dashed"; break;
    }
    // CSS draws a double border only from three pixels up.
    const double width = stroke.style == page::LineStyle::Double ? std::max(stroke.width, 0.8) : stroke.width;
    return mm(width) + u' ' + QLatin1StringView(line) + u' ' + svg::color(stroke.color);
}

} // namespace

// White space is kept as it stands, so runs of spaces and line breaks in a cell's text survive and
// long lines do not wrap; cellStyle() overrides this for cells that do wrap. In print a page break
// follows each table.
QString tableStyleSheet()
{
    return u"table.g{border-collapse:collapse;background:#fff;color:#000;margin:0 0 5mm 0}\n"
           "table.g td{padding:0;vertical-align:top;white-space:pre;line-height:1.15}\n"
           "@media print{table.g{margin:0;break-after:page}}\n"_s;
}

TableWriter::TableWriter(const page::PreparedReport& report, PictureStore& pictures, const TableSettings& settings)
    : m_report(report), m_settings(settings),
      m_graphics(report, nullptr, pictures, svg::PageWriterSettings{false, settings.background, {}})
{
}

// Collects the declarations in order and joins them at the end. Values that the style sheet or the
// browser already supplies (black, left, top, no wrapping) are left out to keep the cells short,
// so a change to those defaults in tableStyleSheet() must be matched here.
QString TableWriter::cellStyle(const CellStyle& style) const
{
    svg::Style css{{u"font-family"_s, svg::cssString(style.font.family) + u", sans-serif"_s},
                   {u"font-size"_s, svg::number(style.font.sizePt) + u"pt"_s}};
    if (style.font.bold)
        css.emplace_back(u"font-weight"_s, u"bold"_s);
    if (style.font.italic)
        css.emplace_back(u"font-style"_s, u"italic"_s);
    // Both lines must go into one declaration, since a second text-decoration would replace the
    // first.
    if (style.underline || style.strikeOut)
        css.emplace_back(u"text-decoration"_s, style.underline && style.strikeOut ? u"underline line-through"_s
                                                   : style.underline              ? u"underline"_s
                                                                                  : u"line-through"_s);
    // The mask ignores alpha: black of whatever opacity counts as the sheet's own colour.
    if ((style.color & 0xffffff) != 0)
        css.emplace_back(u"color"_s, svg::color(style.color));
    if (m_settings.background && qAlpha(style.fill) > 0)
        css.emplace_back(u"background"_s, svg::color(style.fill));
    if (style.hAlign != CellHAlign::Left)
        css.emplace_back(u"text-align"_s, style.hAlign == CellHAlign::Centre ? u"center"_s : u"right"_s);
    if (style.vAlign != CellVAlign::Top)
        css.emplace_back(u"vertical-align"_s, style.vAlign == CellVAlign::Centre ? u"middle"_s : u"bottom"_s);
    if (style.wrap)
        css.emplace_back(u"white-space"_s, u"pre-wrap"_s);
    // The names follow the index order of CellStyle::borders: left, top, right, bottom.
    static const char* const sides[] = {"border-left", "border-top", "border-right", "border-bottom"};
    for (std::size_t side = 0; side < 4; ++side) {
        if (style.borders[side].visible())
            css.emplace_back(QLatin1StringView(sides[side]), borderStyle(style.borders[side]));
    }
    return svg::declarations(css);
}

// Appends one svg element per picture to the cell being built. The SVG is positioned absolutely,
// so the caller must have given the cell position:relative for the offsets to count from its
// corner.
bool TableWriter::appendPictures(QString& html, const std::vector<const GridPicture*>& pictures,
                                 const page::PreparedPage& page, QString* error)
{
    for (const GridPicture* picture : pictures) {
        // A picture whose index does not point into the page's items is left out, and the export
        // goes on.
        if (picture->item < 0 || std::size_t(picture->item) >= page.items.size())
            continue;
        const page::Item& item = page.items[std::size_t(picture->item)];
        const QRectF box = std::visit([](const auto& it) { return it.box; }, item);
        QByteArray bytes;
        // No document start is written, so no XML declaration ends up in the middle of the HTML.
        QXmlStreamWriter xml(&bytes);
        xml.writeStartElement(u"svg"_s);
        xml.writeAttribute(u"xmlns"_s, u"http://www.w3.org/2000/svg"_s);
        xml.writeAttribute(u"xmlns:xlink"_s, u"http://www.w3.org/1999/xlink"_s);
        xml.writeAttribute(u"style"_s, u"position:absolute;overflow:visible;left:"_s + mm(picture->offset.x())
                                           + u";top:"_s + mm(picture->offset.y()));
        xml.writeAttribute(u"width"_s, mm(box.width()));
        xml.writeAttribute(u"height"_s, mm(box.height()));
        // The view box is the item's own box in page millimetres and the element has the same
        // size, so the item is drawn at 1:1 with its page coordinates unchanged. An item 30 mm
        // wide at x = 50 starts at the element's left edge.
        xml.writeAttribute(u"viewBox"_s, u"%1 %2 %3 %4"_s.arg(svg::number(box.x()), svg::number(box.y()),
                                                              svg::number(box.width()), svg::number(box.height())));
        m_graphics.startDocument();
        if (!m_graphics.writeItem(xml, item, error))
            return false;
        xml.writeEndElement();
        html += QString::fromUtf8(bytes);
    }
    return true;
}

// Works in three steps: note which cell covers each place, attach pictures to cells, then emit the
// rows. Expects beginSheet to have set m_widths and opened the table for this page.
bool TableWriter::writePage(QIODevice& out, const GridPage& grid, QString* error)
{
    const int columns = int(m_widths.size());
    const int rows = int(grid.rows.size());
    // Which cell covers each place: merged cells take their whole span.
    std::vector<const GridCell*> owner(std::size_t(rows) * std::size_t(columns), nullptr);
    for (int r = 0; r < rows; ++r) {
        for (const GridCell& cell : grid.rows[std::size_t(r)].cells) {
            // Spans are cut at the table's edges, which keeps the index inside owner.
            for (int rr = r; rr < std::min(rows, r + cell.rowSpan); ++rr)
                for (int c = cell.column; c < std::min(columns, cell.column + cell.columnSpan); ++c)
                    owner[std::size_t(rr) * columns + c] = &cell;
        }
    }
    // A picture goes into the cell that covers its corner, moved by what lies between.
    std::map<std::pair<int, int>, std::vector<const GridPicture*>> anchored;
    // anchored holds pointers into this vector, so the full capacity is reserved first; a
    // reallocation while adding would leave them dangling.
    std::vector<GridPicture> moved;
    moved.reserve(grid.pictures.size());
    for (const GridPicture& picture : grid.pictures) {
        // Picture rows are numbered like the cells' rows, so the page's first row is subtracted.
        // Positions outside the table are pulled to its nearest row or column.
        const int r = std::clamp(picture.row - grid.firstRow, 0, std::max(0, rows - 1));
        const int c = std::clamp(picture.column, 0, std::max(0, columns - 1));
        GridPicture p = picture;
        int r0 = r, c0 = c;
        if (rows > 0 && columns > 0) {
            if (const GridCell* o = owner[std::size_t(r) * columns + c]) {
                r0 = o->row - grid.firstRow;
                c0 = o->column;
            }
        }
        // The offset was measured from the picture's own column and row, and now has to count from
        // the covering cell's corner. With columns of 20, 30 and 40 mm, a picture in column 2
        // under a cell that starts in column 0 moves right by 20 + 30 = 50 mm.
        for (int cc = c0; cc < c; ++cc)
            p.offset.rx() += m_widths[std::size_t(cc)];
        for (int rr = r0; rr < r; ++rr)
            p.offset.ry() += grid.rows[std::size_t(rr)].height;
        moved.push_back(p);
        anchored[{r0, c0}].push_back(&moved.back());
    }
    // The page is loaded just for its pictures; a page of plain text needs nothing but the grid.
    std::shared_ptr<const page::PreparedPage> page;
    if (!anchored.empty()) {
        // Unfiltered: the grid numbers items as the page holds them.
        page = m_report.pages().page(grid.pageIndex);
        if (!page) {
            *error = u"Stranu %1 sestavy nelze načíst z mezipaměti stran."_s.arg(grid.pageIndex + 1);
            return false;
        }
    }

    QString html;
    for (int r = 0; r < rows; ++r) {
        html += u"<tr style=\"height:"_s + mm(grid.rows[std::size_t(r)].height) + u"\">"_s;
        for (int c = 0; c < columns; ++c) {
            const GridCell* cell = owner[std::size_t(r) * columns + c];
            // A merged cell is emitted once, at its top left place. The other places it covers get
            // no td, because colspan and rowspan already take their room. Places without a cell
            // still get an empty td, so later columns do not shift.
            if (cell && (cell->row - grid.firstRow != r || cell->column != c))
                continue; // inside a merged cell
            const auto pictures = anchored.find({r, c});
            QString style = cell ? cellStyle(cell->style) : QString();
            if (pictures != anchored.end())
                style += style.isEmpty() ? u"position:relative"_s : u";position:relative"_s;
            html += u"<td"_s;
            if (cell && cell->columnSpan > 1)
                html += u" colspan=\""_s + QString::number(cell->columnSpan) + u'"';
            // The span ends with the page's rows: a cell of 5 rows that starts in row 8 of 10 gets
            // rowspan 2.
            if (cell && cell->rowSpan > 1)
                html += u" rowspan=\""_s + QString::number(std::min(cell->rowSpan, rows - r)) + u'"';
            // Escaped because the style sits in a double-quoted attribute and may itself contain
            // quotes.
            if (!style.isEmpty())
                html += u" style=\""_s + style.toHtmlEscaped() + u'"';
            html += u'>';
            if (pictures != anchored.end() && !appendPictures(html, pictures->second, *page, error))
                return false;
            if (cell && cell->hasContent()) {
                const QString href = cell->url.isEmpty() ? QString() : svg::linkTarget(cell->url);
                if (!href.isEmpty())
                    html += u"<a href=\""_s + href.toHtmlEscaped() + u"\">"_s;
                // Turned text reads upwards (90) or downwards (270) in its cell.
                const int turn = ((cell->style.rotation / 90) % 4 + 4) % 4;
                // vertical-rl alone makes the text read downwards, and half a turn more makes it
                // read upwards. Negative angles are normalised first: -90 gives 3, the same as
                // 270.
                if (turn == 1 || turn == 3)
                    html += u"<span style=\"display:inline-block;writing-mode:vertical-rl"_s
                            + (turn == 1 ? u";transform:rotate(180deg)\">"_s : u"\">"_s);
                html += escaped(cell->text);
                if (turn == 1 || turn == 3)
                    html += u"</span>"_s;
                if (!href.isEmpty())
                    html += u"</a>"_s;
            }
            html += u"</td>"_s;
        }
        html += u"</tr>\n"_s;
    }
    html += u"</table>\n"_s;
    out.write(html.toUtf8());
    return true;
}

// Returns false both on failure and when the job is cancelled; the text in error tells the two
// apart.
bool TableWriter::write(QIODevice& out, const ExportJob& job, QString* error)
{
    GridOptions options;
    options.emptyLines = m_settings.emptyLines;
    // The filter is set only if it would drop something. The lambda holds its own copy of it.
    if (!m_settings.items.keepsEverything())
        options.keep = [filter = m_settings.items](const page::Item& item) { return filter.keeps(item); };
    int pageIndex = 0;
    GridSheetCallbacks callbacks;
    // Runs before the rows of a sheet, and leaves the table open for writePage() to close. The ids
    // count from one: strana1, strana2 and so on.
    callbacks.beginSheet = [&](const GridColumns& columns) {
        m_widths = columns.widths();
        const double total = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
        QString html = u"<table class=\"g\" id=\"strana"_s + QString::number(++pageIndex) + u"\" style=\""_s
                       + (m_settings.fixedWidth ? u"table-layout:fixed;width:"_s + mm(total) : u"width:100%"_s)
                       + u"\">\n<colgroup>"_s;
        // Without fixed widths each column gets its share of the total: 50 and 150 mm become 25%
        // and 75%. A total of zero would mean dividing by zero, so the widths then stay in mm.
        for (const double width : m_widths) {
            const QString w = m_settings.fixedWidth || total <= 0.0
                                  ? mm(width)
                                  : svg::number(100.0 * width / total) + u'%';
            html += u"<col style=\"width:"_s + w + u"\">"_s;
        }
        html += u"</colgroup>\n"_s;
        out.write(html.toUtf8());
        return true;
    };
    callbacks.page = [&](const GridPage& grid, const page::PreparedPage&) { return writePage(out, grid, error); };
    bool cancelled = false;
    callbacks.progress = [&](int done, int total) {
        cancelled = !job.step(done, total);
        return !cancelled;
    };
    const bool ok = forEachGridPage(m_report, options, GridSheets::PerPage, callbacks, error);
    // A cancel is not an error, so whatever message the stopped run may have left is removed.
    if (cancelled)
        error->clear();
    return ok;
}

} // namespace sestava::exporting::html
