/*
 * Writes the grid pages into the worksheets of a libxlsxwriter workbook. begin() checks the column
 * count, keeps the widths and opens the first sheet; addPage() then writes each page's rows,
 * merges and pictures, and opens another sheet when the page does not fit below the last one.
 * Pages must come in row order, because m_rowOffset, the report row where the current sheet
 * starts, only moves forward with them. finish() stores the gathered page breaks: openSheet()
 * calls it for the sheet it leaves, but the last sheet needs a call of its own.
 */
#include "export/xlsx/xlsx_sheet.h"

#include "export/grid/cell_text.h"
#include "export/grid/grid_picture.h"

#include <xlsxwriter.h>

#include <QDate>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sestava::exporting {

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double pixelsPerMm = 96.0 / 25.4; // the sheet measures columns in 96 dpi pixels
constexpr long maxColumnPixels = 1790;       // the widest column (255 characters)

// Days since the sheet's epoch, with the time as the fraction; dates before
// 1 March 1900 have no serial that reads back as the same day.
std::optional<double> serialOf(const page::CellValue& value)
{
    double serial = 0.0;
    if (value.kind == page::CellValue::Kind::Date || value.kind == page::CellValue::Kind::DateTime) {
        if (!value.date.isValid() || value.date < QDate(1900, 3, 1) || value.date > QDate(9999, 12, 31))
            return std::nullopt;
        // Counting from 30 December 1899 allows for the 29 February 1900 that the sheet's calendar
        // wrongly contains: 1 March 1900 becomes 61, as the sheet expects.
        serial = double(QDate(1899, 12, 30).daysTo(value.date));
    }
    // A plain time starts from zero, so 18:00 is 0.75; with the date 1 March 1900 it is 61.75.
    if (value.kind == page::CellValue::Kind::DateTime || value.kind == page::CellValue::Kind::Time) {
        // Without a valid time, a date with time still keeps its day, while a plain time has
        // nothing left to store.
        if (!value.time.isValid())
            return value.kind == page::CellValue::Kind::Time ? std::nullopt : std::optional<double>(serial);
        serial += value.time.msecsSinceStartOfDay() / 86400000.0;
    }
    return serial;
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter(lxw_workbook* workbook, XlsxFormats& formats, const page::PreparedReport& report,
                                 const XlsxSheetSettings& settings)
    : m_workbook(workbook), m_formats(formats), m_report(report), m_settings(settings)
{
}

// Turns a library result code into the true or false with message that the methods here return, so
// that calls can be wrapped in place. The message is touched only on failure.
bool XlsxSheetWriter::check(int result, QString* error) const
{
    if (result == LXW_NO_ERROR)
        return true;
    *error = u"Sešit nelze zapsat: %1."_s.arg(QString::fromUtf8(lxw_strerror(lxw_error(result))));
    return false;
}

bool XlsxSheetWriter::begin(const GridColumns& columns, QString* error)
{
    if (columns.count() > xlsxMaxColumns) {
        *error = u"Sestava má %1 sloupců, list sešitu jich pojme nejvýš %2; zvolte menší toleranci zarovnání "
                 u"nebo export do PDF."_s.arg(columns.count())
                     .arg(xlsxMaxColumns);
        return false;
    }
    // Kept because every further sheet needs the same columns set again.
    m_widths = columns.widths();
    return openSheet(error);
}

bool XlsxSheetWriter::openSheet(QString* error)
{
    // Must run while m_sheet and m_breaks still describe the sheet being left; both are replaced
    // below.
    if (m_sheet && !finish(error))
        return false;
    ++m_sheets;
    // Sheet names must be unique in a workbook: the first is "Sestava", the next "Sestava 2".
    const QByteArray name = m_sheets == 1 ? QByteArray("Sestava") : "Sestava " + QByteArray::number(m_sheets);
    m_sheet = workbook_add_worksheet(m_workbook, name.constData());
    if (!m_sheet) {
        *error = u"List sešitu nelze založit."_s;
        return false;
    }
    worksheet_set_paper(m_sheet, 9); // A4
    m_breaks.clear();
    for (std::size_t c = 0; c < m_widths.size(); ++c) {
        const auto col = lxw_col_t(c);
        // 20 mm gives 75.6, so 76 pixels. A sliver of 0.1 mm would round to 0 and hide the column,
        // so it gets 1; 600 mm would be 2268 and is cut to 1790.
        const auto pixels = std::uint32_t(std::clamp(std::lround(m_widths[c] * pixelsPerMm), 1L, maxColumnPixels));
        if (!check(worksheet_set_column_pixels(m_sheet, col, col, pixels, nullptr), error))
            return false;
    }
    return true;
}

bool XlsxSheetWriter::addPage(const GridPage& grid, const page::PreparedPage& page, QString* error)
{
    if (grid.rows.empty())
        return true;
    const int maxRows = m_settings.maxRows;
    // A page is not split between sheets, so one taller than a whole sheet cannot be written.
    if (int(grid.rows.size()) > maxRows) {
        *error = u"Stránka %1 má víc řádků, než list sešitu pojme (%2)."_s.arg(grid.pageIndex + 1).arg(maxRows);
        return false;
    }
    // With maxRows 1000 and an offset of 0, a page of 40 rows at row 980 would end at 1020, so it
    // goes whole to a new sheet, whose rows count from 980.
    if (grid.firstRow - m_rowOffset + int(grid.rows.size()) > maxRows) {
        if (!openSheet(error))
            return false;
        m_rowOffset = grid.firstRow;
    }
    // The page that starts a sheet gets no break: there is nothing above it, and a row of 0 would
    // end the break list early.
    if (grid.pageBreakBefore && m_settings.pageBreaks && grid.firstRow > m_rowOffset)
        m_breaks.push_back(rowOf(grid.firstRow));

    // Cells under a merge past its first row get blanks of the merge's
    // format, row by row, and the merge itself is declared on its last row:
    // rows are written strictly in order.
    struct OpenMerge {
        const GridCell* cell;
        lxw_format* format;
    };
    // The pointers refer to cells inside grid.rows, which does not change during the loop.
    std::vector<OpenMerge> open;
    for (std::size_t i = 0; i < grid.rows.size(); ++i) {
        const GridRow& row = grid.rows[i];
        const int at = grid.firstRow + int(i);
        const lxw_row_t r = rowOf(at);
        // The limit applies in millimetres, before the conversion: a row of 10 mm becomes 28.35
        // points.
        const double height = std::min(row.height, spreadsheetMaxRowHeight) * pointsPerMm;
        if (!check(worksheet_set_row(m_sheet, r, height, nullptr), error))
            return false;
        for (const GridCell& cell : row.cells) {
            if (!writeCell(cell, error))
                return false;
            if (cell.isMerge())
                open.push_back({&cell, m_formats.format(cell.style, QString())});
        }
        for (auto it = open.begin(); it != open.end();) {
            const GridCell& cell = *it->cell;
            // The first row already holds the value in its first column. A merge at row 5, column
            // 2, three columns wide and two rows high gets blanks in columns 3 and 4 of row 5 and
            // in 2 to 4 of row 6, where it is then declared.
            const int first = at == cell.row ? cell.column + 1 : cell.column;
            for (int c = first; c < cell.column + cell.columnSpan; ++c)
                if (!check(worksheet_write_blank(m_sheet, r, lxw_col_t(c), it->format), error))
                    return false;
            if (at < cell.row + cell.rowSpan - 1) {
                ++it;
                continue;
            }
            // The merge writes an empty first cell where it still can (a row
            // already left is out of reach), so the cell's own value goes in
            // again after it; out of reach, the value written first stays.
            if (!check(worksheet_merge_range(m_sheet, rowOf(cell.row), lxw_col_t(cell.column), r,
                                             lxw_col_t(cell.column + cell.columnSpan - 1), "", it->format),
                       error))
                return false;
            // A merge of one row lies in the row still being written, so its value can be put back
            // and a failure is a real one.
            if (cell.rowSpan == 1) {
                if (!writeCell(cell, error))
                    return false;
            } else {
                // The first row may be out of reach by now, so a refusal is expected and its
                // message is thrown away. Where the row is still reachable, this restores the
                // value.
                QString outOfReach;
                writeCell(cell, &outOfReach);
            }
            it = open.erase(it);
        }
    }

    for (const GridPicture& picture : grid.pictures) {
        const GridPictureImage image = gridPictureImage(page, picture, m_report, m_settings.pictureDpi);
        if (image.png.isEmpty())
            continue;
        lxw_image_options options{};
        options.x_offset = int(std::lround(picture.offset.x() * pixelsPerMm));
        options.y_offset = int(std::lround(picture.offset.y() * pixelsPerMm));
        // The scale is the wanted size in sheet pixels divided by the image's own pixels: a
        // picture 50 mm wide takes 189, so an image of 591 pixels gets about 0.32.
        options.x_scale = picture.size.width() * pixelsPerMm / image.pixels.width();
        options.y_scale = picture.size.height() * pixelsPerMm / image.pixels.height();
        options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        if (!check(worksheet_insert_image_buffer_opt(m_sheet, rowOf(picture.row), lxw_col_t(picture.column),
                                                     reinterpret_cast<const unsigned char*>(image.png.constData()),
                                                     std::size_t(image.png.size()), &options),
                   error))
            return false;
    }
    return true;
}

bool XlsxSheetWriter::writeCell(const GridCell& cell, QString* error)
{
    const lxw_row_t row = rowOf(cell.row);
    const auto col = lxw_col_t(cell.column);
    // An empty cell is still written, because its borders and fill exist only through the format.
    if (!cell.hasContent()) {
        lxw_format* format = m_formats.format(cell.style, QString());
        return check(worksheet_write_blank(m_sheet, row, col, format), error);
    }
    if (cell.value && !m_settings.asText) {
        const page::CellValue& v = *cell.value;
        // "@" is the sheet's text format, which would make a real number behave as text, so such a
        // value gets the general format.
        lxw_format* format = m_formats.format(cell.style, v.numberFormat == u"@"_s ? QString() : v.numberFormat);
        // A case that breaks instead of returning falls through to the printed text below. This
        // covers text, infinite or undefined numbers, and dates that have no serial.
        switch (v.kind) {
        case page::CellValue::Kind::Number:
        case page::CellValue::Kind::Currency:
            if (std::isfinite(v.number))
                return check(worksheet_write_number(m_sheet, row, col, v.number, format), error);
            break;
        case page::CellValue::Kind::Date:
        case page::CellValue::Kind::DateTime:
        case page::CellValue::Kind::Time:
            if (const std::optional<double> serial = serialOf(v))
                return check(worksheet_write_number(m_sheet, row, col, *serial, format), error);
            break;
        // The truth value is carried in the number field, where anything but zero is true.
        case page::CellValue::Kind::Bool:
            return check(worksheet_write_boolean(m_sheet, row, col, v.number != 0.0, format), error);
        case page::CellValue::Kind::Text:
        case page::CellValue::Kind::None:
            break;
        }
    }
    lxw_format* format = m_formats.format(cell.style, QString());
    const QByteArray text = spreadsheetCellText(cell.text).toUtf8();
    if (isWebLink(cell.url)) {
        const QByteArray url = cell.url.toUtf8();
        // A link the sheet refuses (too long, no scheme it knows) stays plain text.
        if (worksheet_write_url_opt(m_sheet, row, col, url.constData(), format, text.constData(), nullptr)
            == LXW_NO_ERROR)
            return true;
    }
    return check(worksheet_write_string(m_sheet, row, col, text.constData(), format), error);
}

bool XlsxSheetWriter::finish(QString* error)
{
    // Having nothing to store counts as success, so openSheet() can go on to the next sheet.
    if (!m_sheet || m_breaks.empty())
        return true;
    // The sheet keeps at most 1023 breaks; the list ends with a zero.
    std::vector<lxw_row_t> breaks(m_breaks.begin(), m_breaks.begin() + std::min<std::size_t>(m_breaks.size(), 1023));
    breaks.push_back(0);
    return check(worksheet_set_h_pagebreaks(m_sheet, breaks.data()), error);
}

} // namespace sestava::exporting
