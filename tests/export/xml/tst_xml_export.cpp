// The XML spreadsheet parsed back with QXmlStreamReader: typed cells with
// their number formats, merges, fills, the author, sheets split after a
// number of rows or per page; and LibreOffice Calc reading it.

#include "../../cli/cli_process.h"
#include "../grid/sheet_pages.h"
#include "export/core/export_sink.h"
#include "export/registry/export_registry.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace sestava;
using namespace sestava::sheettest;
using namespace Qt::StringLiterals;

namespace {

QString fixture()
{
    return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/export/xlsx/data/platby.sestava"_s;
}

// One Cell element with its Data. Type and data stay empty for a cell that has a style or a merge
// but no value.
struct Cell {
    QString type; // Number, String, DateTime, Boolean; empty without data
    QString data;
    // The style's ID, the key into Workbook::styles.
    QString style;
    // Columns covered besides the cell's own: 3 for a merge over four columns. `down` counts rows
    // the same way.
    int across = 0;
    int down = 0;
};

// What the tests need of a Style element; a part that the file leaves out stays empty.
struct Style {
    QString numberFormat;
    QString fill;
};

struct Workbook {
    QString problem; // the parser's complaint; empty when the file is well formed
    QString author;
    QStringList sheetNames;
    // sheet -> "row,column" (1-based) -> cell
    QList<QHash<QString, Cell>> sheets;
    // Row elements in each sheet, in the same order as sheetNames and sheets.
    QList<int> rowCounts;
    QHash<QString, Style> styles;

    // The sheet counts from 0, the row and column from 1. A place without a cell gives an empty
    // Cell, so a wrong position fails in the comparison and not with a crash.
    const Cell cell(int sheet, int row, int column) const
    {
        return sheets.value(sheet).value(u"%1,%2"_s.arg(row).arg(column));
    }
};

// Reads the file in one pass over its start elements. The nesting is not tracked: a NumberFormat
// or Interior goes to the last Style seen, a Data to the last Cell, a Row to the last Worksheet.
Workbook parse(const QString& path)
{
    Workbook book;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        book.problem = file.errorString();
        return book;
    }
    // The attributes are looked up by this namespace and not by the "ss" prefix, so the file may
    // use another prefix for it.
    const QString ss = u"urn:schemas-microsoft-com:office:spreadsheet"_s;
    QXmlStreamReader xml(&file);
    QString style;
    int row = 0;
    int column = 0;
    // Points into the hash of the current sheet. A later insert may move the entries, so it is set
    // anew at each Cell and used for the Data that follows, before the next insert.
    Cell* cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"Author"_s) {
            book.author = xml.readElementText();
        } else if (name == u"Style"_s) {
            style = a.value(ss, u"ID"_s).toString();
        } else if (name == u"NumberFormat"_s) {
            book.styles[style].numberFormat = a.value(ss, u"Format"_s).toString();
        } else if (name == u"Interior"_s) {
            book.styles[style].fill = a.value(ss, u"Color"_s).toString();
        } else if (name == u"Worksheet"_s) {
            book.sheetNames << a.value(ss, u"Name"_s).toString();
            book.sheets.append(QHash<QString, Cell>());
            book.rowCounts << 0;
            row = 0;
        } else if (name == u"Row"_s) {
            // Rows are numbered by counting the elements, so an empty row must be written as a Row
            // of its own for the numbers below it to be right.
            ++row;
            ++book.rowCounts.last();
            column = 0;
        } else if (name == u"Cell"_s) {
            // A cell follows the one before it unless ss:Index gives its column, which is how a
            // row skips empty cells.
            column = a.hasAttribute(ss, u"Index"_s) ? a.value(ss, u"Index"_s).toInt() : column + 1;
            cell = &book.sheets.last()[u"%1,%2"_s.arg(row).arg(column)];
            cell->style = a.value(ss, u"StyleID"_s).toString();
            cell->across = a.value(ss, u"MergeAcross"_s).toInt();
            cell->down = a.value(ss, u"MergeDown"_s).toInt();
            // Steps over the columns of the merge: after a cell in column 1 with MergeAcross 3,
            // the next one without an Index is in column 5.
            column += cell->across;
        } else if (name == u"Data"_s && cell) {
            cell->type = a.value(ss, u"Type"_s).toString();
            cell->data = xml.readElementText();
        }
    }
    // atEnd() is also true after a parse error, so the loop stops there and the error has to be
    // asked for afterwards. The message gives the line in the file.
    if (xml.hasError())
        book.problem = u"řádek %1: %2"_s.arg(xml.lineNumber()).arg(xml.errorString());
    return book;
}

// Exports the fixture with the command-line tool and parses the result. A failed export comes back
// as a Workbook with a problem, so callers check one field for both steps. `path` is set once the
// export has succeeded.
Workbook exportFixture(const QTemporaryDir& dir, const QStringList& settings, QString* path = nullptr)
{
    const QString out = dir.filePath(u"platby.xml"_s);
    QStringList arguments{u"export"_s, fixture(), u"-f"_s, u"xml"_s, u"-o"_s, out};
    for (const QString& setting : settings)
        arguments << u"--option"_s << setting;
    const CliResult r = runSestava(arguments);
    if (r.exitCode != 0) {
        Workbook failed;
        failed.problem = u"export selhal: "_s + r.err;
        return failed;
    }
    if (path)
        *path = out;
    return parse(out);
}

} // namespace

class TestXmlExport : public QObject {
    Q_OBJECT
private slots:
    void typedCells();
    void settings();
    void rowsCountSplitsSheets();
    void sheetPerPage();
    void calcReadsIt();
};

// Default settings: one sheet, with the title in row 1, the group header in row 2, data from row
// 3, the group sum in row 5 and the page footer in row 10.
void TestXmlExport::typedCells()
{
    QTemporaryDir dir;
    const Workbook book = exportFixture(dir, {});
    QVERIFY2(book.problem.isEmpty(), qPrintable(book.problem));
    QCOMPARE(book.author, u"Sestava"_s);
    QCOMPARE(book.sheetNames, QStringList{u"List 1"_s});

    const Cell title = book.cell(0, 1, 1);
    QCOMPARE(title.data, u"Přehled plateb"_s);
    QCOMPARE(title.type, u"String"_s);
    // Three more columns, so the title covers columns 1 to 4.
    QCOMPARE(title.across, 3);
    QCOMPARE(book.cell(0, 3, 1).data, u"Novák"_s);
    const Cell date = book.cell(0, 3, 2);
    QCOMPARE(date.type, u"DateTime"_s);
    QCOMPARE(date.data, u"2026-03-15T00:00:00.000"_s);
    // A cell holds just the style's ID; its number format is found through the styles table.
    QVERIFY(book.styles[date.style].numberFormat.contains(u"yyyy"_s));
    const Cell amount = book.cell(0, 3, 4);
    QCOMPARE(amount.type, u"Number"_s);
    QCOMPARE(amount.data.toDouble(), 1200.5);
    QVERIFY(book.styles[amount.style].numberFormat.contains(u"Kč"_s));
    // The group footer's sum.
    QCOMPARE(book.cell(0, 5, 1).data, u"Součet Brno"_s);
    const Cell sum = book.cell(0, 5, 4);
    QCOMPARE(sum.type, u"Number"_s);
    QCOMPARE(sum.data.toDouble(), 1280.5);
    QCOMPARE(book.styles[sum.style].numberFormat, u"#,##0.00"_s);
    QCOMPARE(book.styles[book.cell(0, 2, 1).style].fill, u"#FFE0A0"_s);
    QCOMPARE(book.cell(0, 10, 1).data, u"Strana 1 z 1"_s);
}

// Four settings in one export. The title is gone, so the group header is the first row, and with
// Background off its style has no fill.
void TestXmlExport::settings()
{
    QTemporaryDir dir;
    const Workbook book = exportFixture(dir, {u"Creator=Účtárna"_s, u"Background=false"_s, u"EmptyLines=false"_s,
                                              u"SuppressPageHeadersFooters=true"_s});
    QVERIFY2(book.problem.isEmpty(), qPrintable(book.problem));
    QCOMPARE(book.author, u"Účtárna"_s);
    QCOMPARE(book.cell(0, 1, 1).data, u"Město: Brno"_s);
    QVERIFY(book.styles[book.cell(0, 1, 1).style].fill.isEmpty());
    // Without the page header and footer and without the empty row: 7 rows.
    QCOMPARE(book.rowCounts, QList<int>{7});
    // The sum of row 8 in the default export, one row higher without the title.
    QCOMPARE(book.cell(0, 7, 4).data.toDouble(), 15000.0);
}

void TestXmlExport::rowsCountSplitsSheets()
{
    QTemporaryDir dir;
    const Workbook book = exportFixture(dir, {u"RowsCount=4"_s});
    QVERIFY2(book.problem.isEmpty(), qPrintable(book.problem));
    QCOMPARE(book.sheetNames, (QStringList{u"List 1"_s, u"List 2"_s, u"List 3"_s}));
    // The ten rows of the default export cut after every fourth: 4 + 4 + 2.
    QCOMPARE(book.rowCounts, (QList<int>{4, 4, 2}));
    QCOMPARE(book.cell(1, 1, 4).data.toDouble(), 1280.5); // row 5 of the report
    // Row 10 of the report is row 2 of the third sheet, since two full sheets take 8 rows.
    QCOMPARE(book.cell(2, 2, 1).data, u"Strana 1 z 1"_s);
}

// Pages of one, two and one rows must give three sheets with as many rows. The report is built in
// code and goes straight to the exporter.
void TestXmlExport::sheetPerPage()
{
    page::PreparedReport report;
    addTextPages(report, {{u"První"_s}, {u"Druhá"_s, u"a další"_s}, {u"Třetí"_s}});
    report.pages().finish();
    const exporting::Exporter* xml = exporting::findExporter(u"xml"_s);
    exporting::ExportOptions options;
    QString error;
    QVERIFY(exporting::resolveOptions(xml->options(), {{u"Split"_s, u"page"_s}}, &options, &error));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"strany.xml"_s);
    exporting::ExportSink sink;
    // commit() runs only if write() succeeded, and must come before parse() opens the path.
    QVERIFY2(xml->write({report, options}, path, sink, &error) && sink.commit(&error), qPrintable(error));
    const Workbook book = parse(path);
    QVERIFY2(book.problem.isEmpty(), qPrintable(book.problem));
    QCOMPARE(book.rowCounts, (QList<int>{1, 2, 1}));
    QCOMPARE(book.cell(1, 2, 1).data, u"a další"_s);
    QCOMPARE(book.cell(2, 1, 1).data, u"Třetí"_s);
}

void TestXmlExport::calcReadsIt()
{
    QTemporaryDir dir;
    QString path;
    const Workbook book = exportFixture(dir, {}, &path);
    QVERIFY2(book.problem.isEmpty(), qPrintable(book.problem));
    QProcess calc;
    // The extension .xml does not say which format is inside, so the import filter is named. The
    // profile lies in the test's own directory, apart from that of any other LibreOffice running
    // at the same time.
    calc.start(u"soffice"_s, {u"-env:UserInstallation=file://"_s + dir.filePath(u"profil"_s), u"--headless"_s,
                              u"--infilter=MS Excel 2003 XML"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s,
                              dir.path(), path});
    QVERIFY2(calc.waitForStarted(), "soffice neběží: nainstalujte libreoffice-calc (scripts/install-deps)");
    QVERIFY(calc.waitForFinished(120000));
    const QString pdf = dir.filePath(u"platby.pdf"_s);
    // The PDF's existence is the sign of success; if it is missing, the message is what soffice
    // wrote to standard error.
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(QString::fromUtf8(calc.readAllStandardError())));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Přehled plateb"_s), qPrintable(text));
    // The date and the amount as their number formats print them.
    QVERIFY2(text.contains(u"15. 3. 2026"_s), qPrintable(text));
    // The dots stand for any one character, so the thousands and decimal separators may be those
    // of any locale, as in "1 200,50 Kč".
    QVERIFY2(text.contains(QRegularExpression(u"1.200.50 Kč"_s)), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestXmlExport)
#include "tst_xml_export.moc"
