/*
 * Writes a prepared page as one Word table with fixed columns and exact row heights. An ownership
 * map of the grid is filled with the text cells first; the pictures are then checked against it
 * and either join a cell or float over the page. After that the map is walked row by row, and each
 * position becomes a cell with its paragraphs, runs and drawings. The media store and the drawing
 * counter belong to the writer object, so ids run on when the same object writes several pages.
 */
#include "export/docx/docx_table.h"

#include "export/docx/docx_units.h"
#include "render/page_painter.h"

#include <QPainter>
#include <QXmlStreamWriter>

#include <algorithm>

namespace sestava::exporting::docx {

using namespace Qt::StringLiterals;

namespace {

// Pictures drawn here (shapes, barcodes, charts) get this resolution, and
// at most this many pixels a side.
constexpr double drawnPictureDpi = 300.0;
constexpr int drawnPictureMaxSide = 4000;

// The alpha is masked off and the rest padded to six digits: blue, 0x0000ff, becomes 0000FF
// instead of FF.
QString hexColor(QRgb color)
{
    return QString::number(color & 0xffffff, 16).rightJustified(6, u'0').toUpper();
}

QString borderStyle(page::LineStyle style)
{
    // Solid leaves the switch and shares the final return with any value that has no case of its
    // own.
    switch (style) {
    case page::LineStyle::Dash:
        return u"dashed"_s;
    case page::LineStyle::Dot:
        return u"dotted"_s;
    case page::LineStyle::DashDot:
        return u"dotDash"_s;
    case page::LineStyle::DashDotDot:
        return u"dotDotDash"_s;
    case page::LineStyle::Double:
        return u"double"_s;
    case page::LineStyle::Solid:
        break;
    }
    return u"single"_s;
}

// XML 1.0 has no place for most control characters.
QString xmlSafe(const QString& text)
{
    // Unwanted characters are dropped, not replaced. The tab stays because writeRun turns it into
    // an element; line feeds are gone by now, as writeParagraphs has split the text at them, and a
    // carriage return is removed here. Surrogates pass unchanged, so characters outside the basic
    // plane survive.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == 0x09))
            out += c;
    }
    return out;
}

void emptyWithValue(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(u"w:val"_s, value);
}

void widthElement(QXmlStreamWriter& xml, const QString& name, long value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(u"w:w"_s, QString::number(value));
    xml.writeAttribute(u"w:type"_s, u"dxa"_s);
}

// Edge i of a run of lengths, rounded once so that the sum never drifts.
std::vector<long> roundedLengths(const std::vector<double>& lengths)
{
    // Each length is the distance between two rounded edges. Three lengths of 10.4 twips have
    // edges at 10, 21 and 31 and become 10, 11 and 10; rounded one by one they would add up to 30.
    std::vector<long> out;
    double at = 0.0;
    long previous = 0;
    for (double length : lengths) {
        at += length;
        const long edge = twips(at);
        // A length that rounds to nothing still gets one twip. The sum can then exceed the last
        // edge, so write() adds up the results for the table's width.
        out.push_back(std::max(1L, edge - previous));
        previous = edge;
    }
    return out;
}

} // namespace

PageTableWriter::PageTableWriter(QXmlStreamWriter& xml, const page::PreparedReport& report, MediaStore& media)
    : m_xml(xml)
    , m_report(report)
    , m_media(media)
{
}

// Works in three steps: place the cells, place the pictures, write the XML. A page without rows or
// columns writes nothing at all. The cells hold pointers into `rows.pictures`, which must stay
// unchanged until the table is finished.
void PageTableWriter::write(const page::PreparedPage& page, const GridColumns& columns, const GridPage& rows,
                            const TablePlacement& placement)
{
    const int rowCount = int(rows.rows.size());
    const int columnCount = columns.count();
    if (rowCount == 0 || columnCount == 0)
        return;

    // Who covers each position: an index into `cells`, or -1.
    std::vector<Cell> cells;
    std::vector<int> owner(std::size_t(rowCount) * columnCount, -1);
    const auto at = [&](int r, int c) -> int& { return owner[std::size_t(r) * columnCount + c]; };
    // Guards each access to the map. In a table of four columns a cell at column 3 with a span of
    // 2 would end at 5, so it is not placed.
    const auto inside = [&](int r, int c, int rs, int cs) {
        return r >= 0 && c >= 0 && rs >= 1 && cs >= 1 && r + rs <= rowCount && c + cs <= columnCount;
    };
    for (const GridRow& row : rows.rows) {
        for (const GridCell& gridCell : row.cells) {
            // Grid rows are counted from the same origin as `firstRow`: row 57 on a page starting
            // at row 50 is row 7 of this table.
            const int r = gridCell.row - rows.firstRow;
            if (!inside(r, gridCell.column, gridCell.rowSpan, gridCell.columnSpan))
                continue;
            const int index = int(cells.size());
            cells.push_back({gridCell, {}});
            for (int dr = 0; dr < gridCell.rowSpan; ++dr)
                for (int dc = 0; dc < gridCell.columnSpan; ++dc)
                    at(r + dr, gridCell.column + dc) = index;
        }
    }

    // A picture that fills cells holding no text goes into them (merged);
    // any other floats over the page at its place.
    std::vector<const GridPicture*> floating;
    for (const GridPicture& picture : rows.pictures) {
        const int r = picture.row - rows.firstRow;
        if (!inside(r, picture.column, picture.rowSpan, picture.columnSpan)) {
            floating.push_back(&picture);
            continue;
        }
        // The picture can go into the table only if all its positions have the same owner as the
        // first one: all free, or all in one cell.
        const int first = at(r, picture.column);
        bool fits = true;
        for (int dr = 0; dr < picture.rowSpan && fits; ++dr)
            for (int dc = 0; dc < picture.columnSpan && fits; ++dc)
                fits = at(r + dr, picture.column + dc) == first;
        if (fits && first >= 0) {
            // A cell that is already there must match the picture's place and spans exactly and
            // hold no content; the picture then keeps that cell's borders and fill. The reference
            // must not outlive this block, as the push_back below may move the cells.
            const GridCell& holder = cells[std::size_t(first)].grid;
            fits = !holder.hasContent() && holder.row - rows.firstRow == r && holder.column == picture.column
                   && holder.rowSpan == picture.rowSpan && holder.columnSpan == picture.columnSpan;
        }
        if (!fits) {
            floating.push_back(&picture);
            continue;
        }
        if (first < 0) {
            // Free positions become a new merged cell for the picture. Marking them as owned
            // matters for later pictures, which must match this cell or float.
            GridCell holder;
            holder.row = picture.row;
            holder.column = picture.column;
            holder.rowSpan = picture.rowSpan;
            holder.columnSpan = picture.columnSpan;
            const int index = int(cells.size());
            cells.push_back({holder, {}});
            for (int dr = 0; dr < picture.rowSpan; ++dr)
                for (int dc = 0; dc < picture.columnSpan; ++dc)
                    at(r + dr, picture.column + dc) = index;
            cells.back().pictures.push_back(&picture);
        } else {
            cells[std::size_t(first)].pictures.push_back(&picture);
        }
    }

    const std::vector<long> widths = roundedLengths(columns.widths());
    std::vector<double> heights;
    for (const GridRow& row : rows.rows)
        heights.push_back(row.height);
    const std::vector<long> rowHeights = roundedLengths(heights);
    long total = 0;
    for (long w : widths)
        total += w;
    // Adds the rounded column widths instead of converting the span again, so a merged cell ends
    // exactly on a grid line.
    const auto spanWidth = [&](int c, int span) {
        long sum = 0;
        for (int i = c; i < c + span; ++i)
            sum += widths[std::size_t(i)];
        return sum;
    };

    m_xml.writeStartElement(u"w:tbl"_s);
    m_xml.writeStartElement(u"w:tblPr"_s);
    widthElement(m_xml, u"w:tblW"_s, total);
    widthElement(m_xml, u"w:tblInd"_s, twips(placement.indent));
    // Fixed layout keeps Word from resizing the columns to fit their content.
    m_xml.writeEmptyElement(u"w:tblLayout"_s);
    m_xml.writeAttribute(u"w:type"_s, u"fixed"_s);
    m_xml.writeStartElement(u"w:tblCellMar"_s);
    for (const QString& side : {u"w:top"_s, u"w:left"_s, u"w:bottom"_s, u"w:right"_s})
        widthElement(m_xml, side, 0);
    m_xml.writeEndElement();
    m_xml.writeEndElement(); // tblPr
    m_xml.writeStartElement(u"w:tblGrid"_s);
    for (long w : widths) {
        m_xml.writeEmptyElement(u"w:gridCol"_s);
        m_xml.writeAttribute(u"w:w"_s, QString::number(w));
    }
    m_xml.writeEndElement();

    // Leaves w:tr open for the cells; the caller closes it. The exact height means that content
    // too tall for the row is cut off and does not push the rows below it down.
    const auto startRow = [&](long height) {
        m_xml.writeStartElement(u"w:tr"_s);
        m_xml.writeStartElement(u"w:trPr"_s);
        m_xml.writeEmptyElement(u"w:cantSplit"_s);
        m_xml.writeEmptyElement(u"w:trHeight"_s);
        m_xml.writeAttribute(u"w:val"_s, QString::number(height));
        m_xml.writeAttribute(u"w:hRule"_s, u"exact"_s);
        m_xml.writeEndElement();
    };
    const long spacer = twips(placement.spacer);
    // The spacer is a row of its own with a single cell across all columns. When present, it is
    // the first cell and so takes the floating pictures.
    if (spacer > 0) {
        startRow(spacer);
        Cell gap;
        gap.grid.columnSpan = columnCount;
        writeCell(gap, total, false, true, floating, page);
        floating.clear();
        m_xml.writeEndElement(); // tr
    }
    // The floating list is cleared after the first cell written, so each picture appears once.
    // That cell cannot be a continuation, which would lose the pictures: no placed cell starts
    // above row 0.
    for (int r = 0; r < rowCount; ++r) {
        startRow(rowHeights[std::size_t(r)]);
        for (int c = 0; c < columnCount;) {
            const int index = at(r, c);
            // An uncovered position still needs its cell, or the following cells of the row would
            // move to the left.
            if (index < 0) {
                Cell empty;
                writeCell(empty, widths[std::size_t(c)], false, true, floating, page);
                floating.clear();
                ++c;
                continue;
            }
            const Cell& cell = cells[std::size_t(index)];
            // A merged cell is written again in each row it covers. One that starts at row 2 and
            // spans 3 rows is a continuation in rows 3 and 4, and row 4 closes its outline.
            const int firstRow = cell.grid.row - rows.firstRow;
            const bool lastRow = r == firstRow + cell.grid.rowSpan - 1;
            writeCell(cell, spanWidth(c, cell.grid.columnSpan), r != firstRow, lastRow, floating, page);
            floating.clear();
            c += cell.grid.columnSpan;
        }
        m_xml.writeEndElement(); // tr
    }
    m_xml.writeEndElement(); // tbl
}

// The properties follow the order the WordprocessingML schema sets for w:tcPr: width, spans,
// borders, shading, wrapping, text direction, alignment. A new property has to go in at its place
// in that sequence.
void PageTableWriter::writeCell(const Cell& cell, long width, bool continuation, bool lastRowOfCell,
                                const std::vector<const GridPicture*>& floating, const page::PreparedPage& page)
{
    const CellStyle& style = cell.grid.style;
    m_xml.writeStartElement(u"w:tc"_s);
    m_xml.writeStartElement(u"w:tcPr"_s);
    widthElement(m_xml, u"w:tcW"_s, width);
    if (cell.grid.columnSpan > 1)
        emptyWithValue(m_xml, u"w:gridSpan"_s, QString::number(cell.grid.columnSpan));
    // A w:vMerge without a value continues the cell above, so only the first row says "restart".
    if (cell.grid.rowSpan > 1) {
        m_xml.writeEmptyElement(u"w:vMerge"_s);
        if (!continuation)
            m_xml.writeAttribute(u"w:val"_s, u"restart"_s);
    }
    // The merged cell's outline: its top on the first row, its bottom on the last.
    const bool sides[4] = {true, !continuation, true, lastRowOfCell};
    // The names, `sides` and the style's borders share one index order: left, top, right, bottom.
    // The Side constants used below must match it.
    const QString names[4] = {u"w:left"_s, u"w:top"_s, u"w:right"_s, u"w:bottom"_s};
    // Checked beforehand so that a cell without visible borders gets no empty w:tcBorders.
    bool anyBorder = false;
    for (int side = 0; side < 4; ++side)
        anyBorder = anyBorder || (sides[side] && style.borders[std::size_t(side)].visible());
    if (anyBorder) {
        m_xml.writeStartElement(u"w:tcBorders"_s);
        // Word wants them in the order top, left, bottom, right.
        for (int side : {SideTop, SideLeft, SideBottom, SideRight}) {
            const page::Stroke& stroke = style.borders[std::size_t(side)];
            if (!sides[side] || !stroke.visible())
                continue;
            m_xml.writeEmptyElement(names[side]);
            m_xml.writeAttribute(u"w:val"_s, borderStyle(stroke.style));
            // Border widths count in eighths of a point and are kept between a quarter point and
            // 12 points: a 20 pt line gives 160 and is written as 96.
            m_xml.writeAttribute(u"w:sz"_s, QString::number(std::clamp(eighthPoints(stroke.width), 2L, 96L)));
            m_xml.writeAttribute(u"w:space"_s, u"0"_s);
            m_xml.writeAttribute(u"w:color"_s, hexColor(stroke.color));
        }
        m_xml.writeEndElement();
    }
    // A fully transparent fill writes no shading. Any other is written as opaque, since hexColor
    // drops the alpha.
    if (qAlpha(style.fill) > 0) {
        m_xml.writeEmptyElement(u"w:shd"_s);
        m_xml.writeAttribute(u"w:val"_s, u"clear"_s);
        m_xml.writeAttribute(u"w:color"_s, u"auto"_s);
        m_xml.writeAttribute(u"w:fill"_s, hexColor(style.fill));
    }
    if (!style.wrap && cell.grid.hasContent())
        m_xml.writeEmptyElement(u"w:noWrap"_s);
    // Other angles write no direction, and the text stays horizontal.
    if (style.rotation == 90 || style.rotation == 270)
        emptyWithValue(m_xml, u"w:textDirection"_s, style.rotation == 90 ? u"btLr"_s : u"tbRl"_s);
    if (style.vAlign != CellVAlign::Top)
        emptyWithValue(m_xml, u"w:vAlign"_s, style.vAlign == CellVAlign::Centre ? u"center"_s : u"bottom"_s);
    m_xml.writeEndElement(); // tcPr

    // Word requires a paragraph in every cell, even in a continuation, which has no content of its
    // own. In the other branch writeParagraphs provides at least one.
    if (continuation) {
        m_xml.writeEmptyElement(u"w:p"_s);
    } else {
        // Floating pictures need a paragraph to hang on: the table's first.
        if (!floating.empty()) {
            m_xml.writeStartElement(u"w:p"_s);
            for (const GridPicture* picture : floating)
                writePicture(*picture, page, false);
            m_xml.writeEndElement();
        }
        writeParagraphs(cell, page);
    }
    m_xml.writeEndElement(); // tc
}

void PageTableWriter::writeParagraphs(const Cell& cell, const page::PreparedPage& page)
{
    const CellStyle& style = cell.grid.style;
    // Empty text still makes one line, so the cell has a paragraph and its pictures have a place.
    // "a", an empty line and "b" make three paragraphs, the middle one without a run.
    const QStringList lines = cell.grid.text.isEmpty() ? QStringList{QString()} : cell.grid.text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_xml.writeStartElement(u"w:p"_s);
        if (style.hAlign != CellHAlign::Left) {
            m_xml.writeStartElement(u"w:pPr"_s);
            emptyWithValue(m_xml, u"w:jc"_s, style.hAlign == CellHAlign::Centre ? u"center"_s : u"right"_s);
            m_xml.writeEndElement();
        }
        if (i == 0)
            for (const GridPicture* picture : cell.pictures)
                writePicture(*picture, page, true);
        if (!lines[i].isEmpty())
            writeRun(style, lines[i]);
        m_xml.writeEndElement();
    }
}

// Writes one line of text in the cell's font. An empty family is left to the document default in
// styles.xml, while the size is always stated. The elements in w:rPr follow the schema's order.
void PageTableWriter::writeRun(const CellStyle& style, const QString& text)
{
    m_xml.writeStartElement(u"w:r"_s);
    m_xml.writeStartElement(u"w:rPr"_s);
    if (!style.font.family.isEmpty()) {
        m_xml.writeEmptyElement(u"w:rFonts"_s);
        for (const QString& slot : {u"w:ascii"_s, u"w:hAnsi"_s, u"w:cs"_s})
            m_xml.writeAttribute(slot, style.font.family);
    }
    if (style.font.bold)
        m_xml.writeEmptyElement(u"w:b"_s);
    if (style.font.italic)
        m_xml.writeEmptyElement(u"w:i"_s);
    if (style.strikeOut)
        m_xml.writeEmptyElement(u"w:strike"_s);
    // Black is not written, as the document defaults set no colour either.
    if ((style.color & 0xffffff) != 0)
        emptyWithValue(m_xml, u"w:color"_s, hexColor(style.color));
    // In half-points and at least 2, so a size of zero is written as 1 pt.
    emptyWithValue(m_xml, u"w:sz"_s, QString::number(std::max(2L, std::lround(style.font.sizePt * 2))));
    if (style.underline)
        emptyWithValue(m_xml, u"w:u"_s, u"single"_s);
    m_xml.writeEndElement(); // rPr
    const QStringList pieces = xmlSafe(text).split(u'\t');
    // Each gap between pieces is one tab: "a", two tabs and "b" split into three pieces, and the
    // empty middle one writes only its tab.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            m_xml.writeEmptyElement(u"w:tab"_s);
        if (pieces[i].isEmpty())
            continue;
        m_xml.writeStartElement(u"w:t"_s);
        // Without this, spaces at the start or end of a piece could be lost.
        m_xml.writeAttribute(u"xml:space"_s, u"preserve"_s);
        m_xml.writeCharacters(pieces[i]);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement(); // r
}

QString PageTableWriter::pictureRelation(const page::Item& item)
{
    // A whole report image goes by its id, so the store can reuse it without encoding it again. A
    // clipped one has to be drawn, because the stored file would show the hidden part too.
    if (const auto* image = std::get_if<page::ImageItem>(&item); image && !image->clip)
        return m_media.relationFor(image->image);
    // Anything else is drawn as the page painter draws it, alone on a clear picture.
    page::PreparedPage alone;
    const QRectF box = std::visit([](const auto& i) { return i.box; }, item).normalized();
    alone.size = box.size();
    page::Item moved = item;
    std::visit(
        [&](auto& i) {
            // The copy moves to the origin, since its page is only as large as the box. The clip
            // moves by the same distance and keeps its place on the image.
            i.box.translate(-box.topLeft());
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, page::ImageItem>) {
                if (i.clip)
                    i.clip = i.clip->translated(-box.topLeft());
            }
        },
        moved);
    alone.items.push_back(std::move(moved));
    // Pixels per millimetre: 300 dpi gives about 11.8, so 100 x 50 mm becomes 1182 x 591 pixels. A
    // side of 500 mm lowers the scale to 4000 / 500 = 8. The 1.0 avoids dividing by zero for an
    // empty box.
    const double scale = std::min(drawnPictureDpi / 25.4,
                                  drawnPictureMaxSide / std::max({box.width(), box.height(), 1.0}));
    // At least one pixel each way, so that a line without width or height still has an image to be
    // drawn on.
    const QSize pixels(std::max(1, int(std::ceil(box.width() * scale))), std::max(1, int(std::ceil(box.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the page background is switched off below, so it
    // must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render::PaintOptions options;
    options.scale = scale;
    options.background = false;
    render::paintPage(painter, alone, m_report, options);
    painter.end();
    return m_media.relationFor(image);
}

void PageTableWriter::writePicture(const GridPicture& picture, const page::PreparedPage& page, bool inlined)
{
    // The index refers to the items of `page`, which must therefore be the page the grid was built
    // from.
    if (picture.item < 0 || std::size_t(picture.item) >= page.items.size())
        return;
    const page::Item& item = page.items[std::size_t(picture.item)];
    const QString relation = pictureRelation(item);
    if (relation.isEmpty())
        return;
    const QRectF box = std::visit([](const auto& i) { return i.box; }, item).normalized();
    // Taken only once the picture is sure to be written. The number serves as the drawing's id
    // and, for a floating picture, as its height in the stack, so later ones lie above earlier
    // ones.
    const QString id = QString::number(++m_drawingId);
    // Drawing sizes are in EMU, 36000 to the millimetre. The minimum of 1 keeps a line without
    // width from getting a zero extent.
    const QString cx = QString::number(std::max(1L, emu(box.width())));
    const QString cy = QString::number(std::max(1L, emu(box.height())));

    m_xml.writeStartElement(u"w:r"_s);
    m_xml.writeStartElement(u"w:drawing"_s);
    // Both forms share the picture markup below and the closing calls at the end; only a floating
    // one has a position.
    m_xml.writeStartElement(inlined ? u"wp:inline"_s : u"wp:anchor"_s);
    for (const QString& distance : {u"distT"_s, u"distB"_s, u"distL"_s, u"distR"_s})
        m_xml.writeAttribute(distance, u"0"_s);
    if (!inlined) {
        m_xml.writeAttribute(u"simplePos"_s, u"0"_s);
        m_xml.writeAttribute(u"relativeHeight"_s, id);
        m_xml.writeAttribute(u"behindDoc"_s, u"0"_s);
        m_xml.writeAttribute(u"locked"_s, u"0"_s);
        // The anchor sits in a table cell, but the picture is placed by the page and not by that
        // cell.
        m_xml.writeAttribute(u"layoutInCell"_s, u"0"_s);
        m_xml.writeAttribute(u"allowOverlap"_s, u"1"_s);
        // The schema requires this element even though the attribute of the same name switches it
        // off.
        m_xml.writeEmptyElement(u"wp:simplePos"_s);
        m_xml.writeAttribute(u"x"_s, u"0"_s);
        m_xml.writeAttribute(u"y"_s, u"0"_s);
        // Offsets count from the edges of the paper, not from the margins: a box 20 mm from the
        // left gives 720000.
        const auto position = [&](const QString& name, double mm) {
            m_xml.writeStartElement(name);
            m_xml.writeAttribute(u"relativeFrom"_s, u"page"_s);
            m_xml.writeTextElement(u"wp:posOffset"_s, QString::number(emu(mm)));
            m_xml.writeEndElement();
        };
        position(u"wp:positionH"_s, box.left());
        position(u"wp:positionV"_s, box.top());
    }
    m_xml.writeEmptyElement(u"wp:extent"_s);
    m_xml.writeAttribute(u"cx"_s, cx);
    m_xml.writeAttribute(u"cy"_s, cy);
    m_xml.writeEmptyElement(u"wp:effectExtent"_s);
    for (const QString& side : {u"l"_s, u"t"_s, u"r"_s, u"b"_s})
        m_xml.writeAttribute(side, u"0"_s);
    if (!inlined)
        m_xml.writeEmptyElement(u"wp:wrapNone"_s);
    m_xml.writeEmptyElement(u"wp:docPr"_s);
    m_xml.writeAttribute(u"id"_s, id);
    m_xml.writeAttribute(u"name"_s, u"Obrázek "_s + id);

    // The prefixes wp, a, pic and r are not declared in this method, so an enclosing element has
    // to declare them.
    m_xml.writeStartElement(u"a:graphic"_s);
    m_xml.writeStartElement(u"a:graphicData"_s);
    m_xml.writeAttribute(u"uri"_s, u"http://schemas.openxmlformats.org/drawingml/2006/picture"_s);
    m_xml.writeStartElement(u"pic:pic"_s);
    m_xml.writeStartElement(u"pic:nvPicPr"_s);
    m_xml.writeEmptyElement(u"pic:cNvPr"_s);
    m_xml.writeAttribute(u"id"_s, id);
    m_xml.writeAttribute(u"name"_s, u"Obrázek "_s + id);
    m_xml.writeEmptyElement(u"pic:cNvPicPr"_s);
    m_xml.writeEndElement(); // nvPicPr
    m_xml.writeStartElement(u"pic:blipFill"_s);
    m_xml.writeEmptyElement(u"a:blip"_s);
    // The id must be one the media store has handed out, as the document's relationships are built
    // from its list.
    m_xml.writeAttribute(u"r:embed"_s, relation);
    m_xml.writeStartElement(u"a:stretch"_s);
    m_xml.writeEmptyElement(u"a:fillRect"_s);
    m_xml.writeEndElement();
    m_xml.writeEndElement(); // blipFill
    m_xml.writeStartElement(u"pic:spPr"_s);
    m_xml.writeStartElement(u"a:xfrm"_s);
    m_xml.writeEmptyElement(u"a:off"_s);
    m_xml.writeAttribute(u"x"_s, u"0"_s);
    m_xml.writeAttribute(u"y"_s, u"0"_s);
    m_xml.writeEmptyElement(u"a:ext"_s);
    // The same size as wp:extent, so the picture fills its frame exactly.
    m_xml.writeAttribute(u"cx"_s, cx);
    m_xml.writeAttribute(u"cy"_s, cy);
    m_xml.writeEndElement(); // xfrm
    m_xml.writeStartElement(u"a:prstGeom"_s);
    m_xml.writeAttribute(u"prst"_s, u"rect"_s);
    m_xml.writeEmptyElement(u"a:avLst"_s);
    m_xml.writeEndElement();
    m_xml.writeEndElement(); // spPr
    m_xml.writeEndElement(); // pic
    m_xml.writeEndElement(); // graphicData
    m_xml.writeEndElement(); // graphic
    m_xml.writeEndElement(); // inline / anchor
    m_xml.writeEndElement(); // drawing
    m_xml.writeEndElement(); // r
}

} // namespace sestava::exporting::docx
