/*
 * Writes a report as an XML spreadsheet in two stages, because the styles must stand before the
 * sheets in the file but are known only after the last cell. The grid walk feeds pages to a sheet
 * writer, which collects XML in a buffer and spills it to a temporary file, asking for style ids
 * on the way. Then the header, with document properties and styles, goes to the output, followed
 * by a copy of the temporary file and the closing tag. The sheets must therefore be finished
 * before the styles are fetched.
 */
#include "export/xml/xml_workbook.h"

#include "export/grid/cell_text.h"
#include "export/xml/xml_styles.h"

#include <QDate>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sestava::exporting {

namespace {

// Millimetres to points, with two decimals: 25.4 mm gives "72.00".
QByteArray points(double mm)
{
    return QByteArray::number(mm * 72.0 / 25.4, 'f', 2);
}

// The value of a cell as a typed <Data>, or empty when it is written as text.
QByteArray typedData(const page::CellValue& v)
{
    using Kind = page::CellValue::Kind;
    switch (v.kind) {
    case Kind::Number:
    case Kind::Currency:
        // Infinity and NaN have no number form on a sheet, so they fall through to the empty
        // result and the cell shows its text. Seventeen digits are enough to read the same double
        // back.
        if (std::isfinite(v.number))
            return "<Data ss:Type=\"Number\">" + QByteArray::number(v.number, 'g', 17) + "</Data>";
        break;
    case Kind::Bool:
        return "<Data ss:Type=\"Boolean\">" + QByteArray(v.number != 0.0 ? "1" : "0") + "</Data>";
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time: {
        // A time alone sits on the sheet's day zero.
        const QDate date = v.kind == Kind::Time ? QDate(1899, 12, 31) : v.date;
        // A plain date, or a value whose time is invalid, gets midnight.
        const QTime time = v.kind == Kind::Date || !v.time.isValid() ? QTime(0, 0) : v.time;
        if (!date.isValid() || (v.kind != Kind::Time && date < QDate(1900, 3, 1)) || date.year() > 9999)
            break;
        return "<Data ss:Type=\"DateTime\">" + date.toString(u"yyyy-MM-dd"_s).toLatin1() + 'T'
               + time.toString(u"HH:mm:ss.zzz"_s).toLatin1() + "</Data>";
    }
    case Kind::Text:
    case Kind::None:
        break;
    }
    return {};
}

// Writes the Worksheet elements, holding the state between pages: the open sheet, its row count
// and the column widths, which are repeated when rows run over into a further sheet. The body,
// styles and settings are references and must outlive it. finish() has to come last, or the
// buffered end of the XML is lost.
class SheetsWriter {
public:
    SheetsWriter(QIODevice& body, XmlStyles& styles, const XmlWorkbookSettings& settings)
        : m_body(body), m_styles(styles), m_settings(settings)
    {
    }

    bool beginSheet(const GridColumns& columns)
    {
        m_widths = columns.widths();
        return openSheet();
    }

    bool addPage(const GridPage& grid)
    {
        for (std::size_t i = 0; i < grid.rows.size(); ++i) {
            // Checked before a row rather than after it, so a report ending exactly at the limit
            // gets no empty last sheet. With a limit of 100, 250 rows give sheets of 100, 100 and
            // 50.
            if (m_settings.rowsPerSheet > 0 && m_rowsInSheet == m_settings.rowsPerSheet && !openSheet())
                return false;
            writeRow(grid.rows[i]);
            // Raised after the row is written, as writeCell() takes the count for the zero-based
            // index of the current row.
            ++m_rowsInSheet;
            if (!flush())
                return false;
        }
        return true;
    }

    // Closes the last sheet and writes out what is still held.
    bool finish()
    {
        if (m_sheets == 0) // a workbook holds at least one sheet
            openSheet();
        closeSheet();
        return writeOut();
    }

private:
    bool openSheet()
    {
        // Ends the sheet before, if one is open; for the first sheet this does nothing.
        closeSheet();
        ++m_sheets;
        m_out += " <Worksheet ss:Name=\"List " + QByteArray::number(m_sheets) + "\">\n  <Table>\n";
        for (double w : m_widths)
            m_out += "   <Column ss:Width=\"" + points(w) + "\"/>\n";
        m_open = true;
        m_rowsInSheet = 0;
        return flush();
    }

    void closeSheet()
    {
        if (!m_open)
            return;
        m_out += "  </Table>\n </Worksheet>\n";
        m_open = false;
    }

    void writeRow(const GridRow& row)
    {
        m_out += "   <Row ss:AutoFitHeight=\"0\" ss:Height=\"" + points(std::min(row.height, spreadsheetMaxRowHeight)) + "\"";
        // An empty row still needs its element: rows carry no index, so leaving it out would move
        // the following rows up.
        if (row.cells.empty()) {
            m_out += "/>\n";
            return;
        }
        m_out += ">\n";
        for (const GridCell& cell : row.cells)
            writeCell(cell);
        m_out += "   </Row>\n";
    }

    void writeCell(const GridCell& cell)
    {
        QByteArray data;
        QString numberFormat;
        if (cell.value) {
            data = typedData(*cell.value);
            // A typed value whose format is "@" keeps its type but gets no number format.
            if (!data.isEmpty() && cell.value->numberFormat != u"@"_s)
                numberFormat = cell.value->numberFormat;
        }
        // Values that could not be typed, and cells without a value, fall back to the printed
        // text.
        if (data.isEmpty() && cell.hasContent())
            data = "<Data ss:Type=\"String\">" + xmlEscaped(spreadsheetCellText(cell.text)) + "</Data>";

        // The column is given explicitly, counted from 1, because columns without a cell of their
        // own are skipped.
        m_out += "    <Cell ss:Index=\"" + QByteArray::number(cell.column + 1) + "\" ss:StyleID=\""
                 + m_styles.id(cell.style, numberFormat) + '"';
        if (cell.columnSpan > 1)
            m_out += " ss:MergeAcross=\"" + QByteArray::number(cell.columnSpan - 1) + '"';
        // A merge ends with its sheet.
        int down = cell.rowSpan;
        // With 100 rows a sheet and 98 already written, two rows are left, so a span of 5 is cut
        // to 2. MergeDown counts the extra rows and becomes 1.
        if (m_settings.rowsPerSheet > 0)
            down = std::min(down, m_settings.rowsPerSheet - m_rowsInSheet);
        if (down > 1)
            m_out += " ss:MergeDown=\"" + QByteArray::number(down - 1) + '"';
        if (isWebLink(cell.url))
            m_out += " ss:HRef=\"" + xmlEscaped(cell.url) + '"';
        if (data.isEmpty()) {
            m_out += "/>\n";
            return;
        }
        m_out += '>' + data + "</Cell>\n";
    }

    // Writes once 64 KiB have gathered; below that it reports success without touching the file.
    bool flush() { return m_out.size() < (1 << 16) || writeOut(); }

    bool writeOut()
    {
        // A short write counts as failure. The buffer is emptied either way.
        const bool written = m_body.write(m_out) == m_out.size();
        m_out.clear();
        return written;
    }

private:
    QIODevice& m_body;
    XmlStyles& m_styles;
    const XmlWorkbookSettings& m_settings;
    std::vector<double> m_widths;
    QByteArray m_out;
    int m_sheets = 0;
    int m_rowsInSheet = 0;
    bool m_open = false;
};

} // namespace

bool writeXmlWorkbook(const page::PreparedReport& report, QIODevice& out, const XmlWorkbookSettings& settings,
                      QString* error, const std::function<bool(int done, int total)>& progress)
{
    QTemporaryFile body;
    if (!body.open()) {
        *error = u"Pro export tabulky nelze vytvořit dočasný soubor: %1"_s.arg(body.errorString());
        return false;
    }
    auto bodyFailed = [&] {
        *error = u"Dočasný soubor exportu nelze zapsat: %1"_s.arg(body.errorString());
        return false;
    };

    XmlStyles styles(settings.background);
    SheetsWriter sheets(body, styles, settings);
    bool writeFailed = false;
    GridSheetCallbacks callbacks;
    // The assignment records whether the temporary file failed, and its negation tells the walk to
    // go on or stop.
    callbacks.beginSheet = [&](const GridColumns& columns) { return !(writeFailed = !sheets.beginSheet(columns)); };
    callbacks.page = [&](const GridPage& grid, const page::PreparedPage&) {
        return !(writeFailed = !sheets.addPage(grid));
    };
    callbacks.progress = progress;
    const GridSheets mode = settings.sheetPerPage ? GridSheets::PerPage : GridSheets::OneSheet;
    // The walk also returns false when progress says stop or on an error of its own; then the
    // message is left as it is. Only a failed write to the temporary file is reported here.
    if (!forEachGridPage(report, settings.grid, mode, callbacks, error))
        return writeFailed ? bodyFailed() : false;
    if (!sheets.finish())
        return bodyFailed();

    const page::ReportInfo& info = report.info();
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                      " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                      " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                      " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                      " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
                      " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n";
    if (!info.title.isEmpty())
        head += "  <Title>" + xmlEscaped(info.title) + "</Title>\n";
    if (!info.subject.isEmpty())
        head += "  <Subject>" + xmlEscaped(info.subject) + "</Subject>\n";
    head += "  <Author>" + xmlEscaped(settings.creator) + "</Author>\n";
    if (info.created.isValid())
        head += "  <Created>" + info.created.toUTC().toString(Qt::ISODate).toLatin1() + "</Created>\n";
    // Safe to fetch now that finish() has run: no cell can add a style any more.
    head += " </DocumentProperties>\n" + styles.xml();

    auto outFailed = [&] {
        *error = u"Soubor nelze zapsat: %1"_s.arg(out.errorString());
        return false;
    };
    if (out.write(head) != head.size())
        return outFailed();
    // The file stands at its end after writing and must be read from the start.
    if (!body.seek(0))
        return bodyFailed();
    while (!body.atEnd()) {
        const QByteArray chunk = body.read(1 << 20);
        // Nothing read before the end means a read error; without this check the loop would never
        // end.
        if (chunk.isEmpty())
            return bodyFailed();
        if (out.write(chunk) != chunk.size())
            return outFailed();
    }
    const QByteArray tail = "</Workbook>\n";
    if (out.write(tail) != tail.size())
        return outFailed();
    return true;
}

} // namespace sestava::exporting
