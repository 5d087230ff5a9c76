// The Excel workbook read back by openpyxl (values, types, number formats,
// merges, fills, page breaks, pictures) and opened by LibreOffice Calc,
// which prints it to a PDF whose text has the values.

#include "../../cli/cli_process.h"
#include "../grid/sheet_pages.h"
#include "export/core/export_sink.h"
#include "export/registry/export_registry.h"
#include "export/xlsx/xlsx_workbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace sestava::sheettest;
using namespace Qt::StringLiterals;

namespace {

QString fixture()
{
    return QStringLiteral(SESTAVA_TEST_DATA) + u"/platby.sestava"_s;
}

// The first sheet as read_xlsx.py gives it; `cells` by reference ("D5").
struct Sheet {
    QString problem; // why the workbook could not be read; empty when it was
    QHash<QString, QJsonObject> cells;
    // Ranges in the sheet's own notation, such as "A1:D1".
    QStringList merged;
    // The row above the break: 2 means that a new page starts at row 3.
    QList<int> breaks;
    int images = 0;
    // Goes through QVariant so that a number also becomes text, 1200.5 giving "1200.5". No-break
    // spaces turn into plain ones, so expected texts can be typed with an ordinary space. An
    // unknown reference gives an empty string.
    QString textOf(const QString& ref) const
    {
        return cells.value(ref).value(u"value"_s).toVariant().toString().replace(QChar(0xa0), u' ');
    }
};

// Runs read_xlsx.py on the workbook and takes its JSON from standard output. A script that does
// not start, finish within 60 seconds or exit with 0 is reported in `problem`, which the tests
// check before they look at cells.
Sheet readBack(const QString& path)
{
    Sheet sheet;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/export/xlsx/read_xlsx.py"_s, path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        sheet.problem = u"openpyxl sešit nepřečetl (balíček python3-openpyxl, scripts/install-deps): "_s
                        + QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return sheet;
    }
    // The script gives an array with an object for each sheet; this keeps the first. A test that
    // needs the others has to run the script itself, as longReportGoesOnInTheNextSheet does.
    const QJsonObject first = QJsonDocument::fromJson(python.readAllStandardOutput()).array().at(0).toObject();
    for (const QJsonValue cell : first.value(u"cells"_s).toArray())
        sheet.cells.insert(cell[u"ref"_s].toString(), cell.toObject());
    for (const QJsonValue range : first.value(u"merged"_s).toArray())
        sheet.merged << range.toString();
    for (const QJsonValue b : first.value(u"breaks"_s).toArray())
        sheet.breaks << b.toInt();
    sheet.images = first.value(u"images"_s).toInt();
    return sheet;
}

// The fixture exported by the tool with these settings.
Sheet exportFixture(const QTemporaryDir& dir, const QStringList& settings, QString* path = nullptr)
{
    const QString out = dir.filePath(u"platby.xlsx"_s);
    QStringList arguments{u"export"_s, fixture(), u"-f"_s, u"xlsx"_s, u"-o"_s, out};
    // A setting is a "Name=value" string and gets an --option of its own.
    for (const QString& setting : settings)
        arguments << u"--option"_s << setting;
    const CliResult r = runSestava(arguments);
    // A failed export comes back as a Sheet with a problem, the same way as a failed reading, so
    // callers have one thing to check.
    if (r.exitCode != 0) {
        Sheet failed;
        failed.problem = u"export selhal: "_s + r.err;
        return failed;
    }
    // Set once the export has succeeded, even if reading the workbook back then fails.
    if (path)
        *path = out;
    return readBack(out);
}

// Runs the exporter inside the test instead of through the tool, for reports built in code and for
// a progress callback. The given options are first resolved against those the exporter declares;
// if that fails, nothing is written.
bool writeReport(const page::PreparedReport& report, const exporting::ExportOptions& given, const QString& path,
                 QString* error, const exporting::ExportProgress& progress = {})
{
    const exporting::Exporter* xlsx = exporting::findExporter(u"xlsx"_s);
    exporting::ExportOptions options;
    if (!exporting::resolveOptions(xlsx->options(), given, &options, error))
        return false;
    exporting::ExportJob job{report, options, false, progress};
    exporting::ExportSink sink;
    // The order matters: the sink is committed only after a successful write, so a failed or
    // cancelled one returns false without a commit.
    return xlsx->write(job, path, sink, error) && sink.commit(error);
}

} // namespace

// Qt Test runs the private slots one by one, and settings() once for each row of settings_data().
// Tests of settings and values export the fixture through the tool; those that need particular
// pages build a report and write it directly.
class TestXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void valuesTypesAndFormats();
    void settings_data();
    void settings();
    void pageBreaksAndPictures();
    void cancelLeavesNoFile();
    void linksOnlyToTheWeb();
    void longReportGoesOnInTheNextSheet();
    void calcPrintsTheValues();
};

// Exports with default settings and checks the sheet from top to bottom: title in row 1, group
// header in row 2, data from row 3, group sum in row 5, page footer in row 10.
void TestXlsxExport::valuesTypesAndFormats()
{
    QTemporaryDir dir;
    const Sheet s = exportFixture(dir, {});
    QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));

    // The title spans the four columns of the table, hence the merge A1:D1 with its text in the
    // first cell.
    QCOMPARE(s.textOf(u"A1"_s), u"Přehled plateb"_s);
    QVERIFY(s.cells[u"A1"_s][u"bold"_s].toBool());
    QVERIFY2(s.merged.contains(u"A1:D1"_s), qPrintable(s.merged.join(u' ')));
    QCOMPARE(s.textOf(u"A3"_s), u"Novák"_s);
    // A date is a date with a day-month-year format.
    QCOMPARE(s.cells[u"B3"_s][u"type"_s].toString(), u"d"_s);
    // JSON has no dates, so the script hands them over as ISO text; the type "d" above is what
    // proves a real date in the sheet.
    QCOMPARE(s.textOf(u"B3"_s), u"2026-03-15T00:00:00"_s);
    QVERIFY(s.cells[u"B3"_s][u"format"_s].toString().contains(u"yyyy"_s));
    // A plain number and an amount in crowns are numbers with their formats.
    QCOMPARE(s.cells[u"C3"_s][u"type"_s].toString(), u"n"_s);
    QCOMPARE(s.cells[u"C3"_s][u"value"_s].toDouble(), 1.0);
    QCOMPARE(s.cells[u"D3"_s][u"type"_s].toString(), u"n"_s);
    QCOMPARE(s.cells[u"D3"_s][u"value"_s].toDouble(), 1200.5);
    QVERIFY2(s.cells[u"D3"_s][u"format"_s].toString().contains(u"Kč"_s),
             qPrintable(s.cells[u"D3"_s][u"format"_s].toString()));
    // The group footer's sum is a number, not the text printed for it.
    QCOMPARE(s.textOf(u"A5"_s), u"Součet Brno"_s);
    QCOMPARE(s.cells[u"D5"_s][u"type"_s].toString(), u"n"_s);
    QCOMPARE(s.cells[u"D5"_s][u"value"_s].toDouble(), 1280.5);
    QCOMPARE(s.cells[u"D5"_s][u"format"_s].toString(), u"#,##0.00"_s);
    // The sum in row 8, again a number and not text.
    QCOMPARE(s.cells[u"D8"_s][u"value"_s].toDouble(), 15000.0);
    // The group header's fill and its frame's bottom line.
    QCOMPARE(s.cells[u"A2"_s][u"fill"_s].toString(), u"FFFFE0A0"_s);
    QVERIFY(s.cells[u"A2"_s][u"border"_s].toBool());
    // The page footer's total pages, after an empty row for the gap above it.
    QCOMPARE(s.textOf(u"A10"_s), u"Strana 1 z 1"_s);
}

// A row names the settings, one cell to look at, and the text and type expected there. The first
// row has no settings and is the baseline: D3 is the number 1200.5, which AsText turns into the
// printed "1 200,50 Kč" of type "s".
void TestXlsxExport::settings_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");

    QTest::newRow("values") << QStringList{} << u"D3"_s << u"1200.5"_s << u"n"_s;
    QTest::newRow("AsText") << QStringList{u"AsText=true"_s} << u"D3"_s << u"1 200,50 Kč"_s << u"s"_s;
    QTest::newRow("AsText date") << QStringList{u"AsText=true"_s} << u"B3"_s << u"15. 3. 2026"_s << u"s"_s;
    QTest::newRow("FastExport off") << QStringList{u"FastExport=false"_s} << u"D5"_s << u"1280.5"_s << u"n"_s;
    // Without the empty row 9 the page footer moves up from A10 to A9.
    QTest::newRow("EmptyLines off") << QStringList{u"EmptyLines=false"_s} << u"A9"_s << u"Strana 1 z 1"_s << u"s"_s;
    // With the title gone, the group header moves up from row 2 to row 1.
    QTest::newRow("page header and footer left out")
        << QStringList{u"SuppressPageHeadersFooters=true"_s} << u"A1"_s << u"Město: Brno"_s << u"s"_s;
}

void TestXlsxExport::settings()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, ref);
    QFETCH(QString, text);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const Sheet s = exportFixture(dir, settings);
    QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
    QCOMPARE(s.textOf(ref), text);
    QCOMPARE(s.cells[ref][u"type"_s].toString(), type);
    // Merges stay whichever way the sheet is written.
    QVERIFY(!s.merged.isEmpty());
    if (settings.contains(u"SuppressPageHeadersFooters=true"_s)) {
        // Looks through all the cells, because the footer could turn up in any row once the others
        // have moved.
        for (const QJsonObject& cell : s.cells)
            QVERIFY(!cell[u"value"_s].toString().startsWith(u"Strana"_s));
    }
}

// Three pages of two rows, with no empty rows between them, take rows 1-2, 3-4 and 5-6. Page 2
// therefore starts at A3 and page 3 at A5.
void TestXlsxExport::pageBreaksAndPictures()
{
    page::PreparedReport report;
    addTextPages(report, {{u"Strana 1"_s, u"Řádek"_s}, {u"Strana 2"_s, u"Řádek"_s}, {u"Strana 3"_s, u"Řádek"_s}});
    {
        // A picture on the first page.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        page::ImageItem image;
        image.box = QRectF(50, 10, 20, 10);
        image.image = report.addImage({picture, {}, {}});
        // The page is copied, changed and put back with replace(). The picture itself is stored in
        // the report, and the item holds what addImage() returned for it.
        page::PreparedPage first = *report.pages().page(0);
        first.items.push_back(image);
        report.pages().replace(0, std::move(first));
    }
    // Called after the last change to the pages and before the first export, as in the other tests
    // that build a report.
    report.pages().finish();

    QTemporaryDir dir;
    QString error;
    const QString withBreaks = dir.filePath(u"zlomy.xlsx"_s);
    QVERIFY2(writeReport(report, {{u"EmptyLines"_s, false}}, withBreaks, &error), qPrintable(error));
    const Sheet s = readBack(withBreaks);
    QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
    QCOMPARE(s.textOf(u"A3"_s), u"Strana 2"_s);
    QCOMPARE(s.textOf(u"A5"_s), u"Strana 3"_s);
    // A break before each page after the first (openpyxl counts the row above it).
    QCOMPARE(s.breaks, (QList<int>{2, 4}));
    QCOMPARE(s.images, 1);

    // The same report is written a second time, so an export must leave it usable.
    const QString without = dir.filePath(u"bez.xlsx"_s);
    QVERIFY2(writeReport(report, {{u"PageBreaks"_s, false}}, without, &error), qPrintable(error));
    QCOMPARE(readBack(without).breaks, QList<int>{});
}

// A cancelled export returns false but leaves the error empty, which is how a caller tells it from
// a failure. The directory must be empty afterwards: neither the workbook nor a temporary file may
// stay.
void TestXlsxExport::cancelLeavesNoFile()
{
    page::PreparedReport report;
    addTextPages(report, {{u"Strana 1"_s}, {u"Strana 2"_s}, {u"Strana 3"_s}, {u"Strana 4"_s}});
    report.pages().finish();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zruseno.xlsx"_s);
    QString error;
    // The callback answers true while fewer than 3 are done, then false, so the export stops in
    // the middle of the four pages and not before it has begun.
    QVERIFY(!writeReport(report, {}, path, &error, [](int done, int) { return done < 3; }));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestXlsxExport::linksOnlyToTheWeb()
{
    // Links come from the data: a local file or a program stays text.
    page::PreparedReport report;
    addTextPages(report, {{u"web"_s, u"soubor"_s, u"program"_s}});
    page::PreparedPage page = *report.pages().page(0);
    // The three texts are items 0 to 2 of the page and land in A1 to A3. std::get throws if an
    // item is not a TextItem.
    std::get<page::TextItem>(page.items[0]).url = u"https://example.cz/a?b=1"_s;
    std::get<page::TextItem>(page.items[1]).url = u"file:///etc/passwd"_s;
    std::get<page::TextItem>(page.items[2]).url = u"external:c:\\windows\\calc.exe"_s;
    report.pages().replace(0, std::move(page));
    report.pages().finish();
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(u"odkazy.xlsx"_s);
    QVERIFY2(writeReport(report, {}, path, &error), qPrintable(error));
    const Sheet s = readBack(path);
    QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
    QCOMPARE(s.cells[u"A1"_s][u"link"_s].toString(), u"https://example.cz/a?b=1"_s);
    QCOMPARE(s.textOf(u"A2"_s), u"soubor"_s);
    // isNull() is true for an explicit JSON null but not for a missing key, so read_xlsx.py has to
    // write "link" for cells without one too.
    QVERIFY(s.cells[u"A2"_s][u"link"_s].isNull());
    QCOMPARE(s.textOf(u"A3"_s), u"program"_s);
    QVERIFY(s.cells[u"A3"_s][u"link"_s].isNull());
}

void TestXlsxExport::longReportGoesOnInTheNextSheet()
{
    // Sheets of 3 rows: pages of 2 rows each start a new sheet when the
    // next page does not fit, and no page is cut.
    page::PreparedReport report;
    // Page 1 fills two of the three rows and page 2 needs two more, so it opens a second sheet.
    // Page 3 has a single row and fits there as row 3. Page 4 finds that sheet full and opens a
    // third.
    addTextPages(report, {{u"1a"_s, u"1b"_s}, {u"2a"_s, u"2b"_s}, {u"3a"_s}, {u"4a"_s, u"4b"_s}});
    report.pages().finish();
    // The row limit is set in the writer's own settings, so this test calls writeXlsxWorkbook()
    // directly instead of going through the exporter and its options.
    exporting::XlsxSettings settings;
    settings.sheet.maxRows = 3;
    settings.grid.emptyLines = false;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"listy.xlsx"_s);
    QString error;
    QVERIFY2(exporting::writeXlsxWorkbook(report, path, dir.path(), settings, &error, {}), qPrintable(error));
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/export/xlsx/read_xlsx.py"_s, path});
    QVERIFY(python.waitForFinished(60000));
    QStringList sheets;
    // Each sheet becomes one string, "name: ref=value ref=value", so a single comparison covers
    // the sheet names, the rows in which pages start and the values.
    for (const QJsonValue sheet : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue cell : sheet[u"cells"_s].toArray())
            cells << cell[u"ref"_s].toString() + u'=' + cell[u"value"_s].toString();
        sheets << sheet[u"name"_s].toString() + u": "_s + cells.join(u' ');
    }
    QCOMPARE(sheets, (QStringList{u"Sestava: A1=1a A2=1b"_s, u"Sestava 2: A1=2a A2=2b A3=3a"_s,
                                  u"Sestava 3: A1=4a A2=4b"_s}));
}

void TestXlsxExport::calcPrintsTheValues()
{
    QTemporaryDir dir;
    QString path;
    const Sheet s = exportFixture(dir, {}, &path);
    QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
    // A profile of its own, so that tests may run side by side.
    QProcess calc;
    calc.start(u"soffice"_s, {u"-env:UserInstallation=file://"_s + dir.filePath(u"profil"_s), u"--headless"_s,
                              u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, dir.path(), path});
    // Tells a missing LibreOffice from a conversion that went wrong, which shows up below as a
    // missing PDF.
    QVERIFY2(calc.waitForStarted(), "soffice neběží: nainstalujte libreoffice-calc (scripts/install-deps)");
    QVERIFY(calc.waitForFinished(120000));
    // soffice names the PDF after its input: platby.xlsx gives platby.pdf in the output directory.
    const QString pdf = dir.filePath(u"platby.pdf"_s);
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(QString::fromUtf8(calc.readAllStandardError())));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Přehled plateb"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Dvořák"_s), qPrintable(text));
    // The sum and the date as the sheet's number formats print them.
    QVERIFY2(text.contains(QRegularExpression(u"1.280.50"_s)), qPrintable(text));
    QVERIFY2(text.contains(u"15. 3. 2026"_s), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(u"15.000.00 Kč"_s)), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestXlsxExport)
#include "tst_xlsx_export.moc"
