// Charts drawn by Qt Charts into page items: every kind prints as vector
// paths with its texts searchable in the PDF and no picture, looks like its
// reference picture, shows the SQL sums of its data set as value labels,
// draws from a fill on a worker thread, round-trips the prepared-report
// file, and says what is wrong with a chart it cannot draw.

#include "reference_image.h"

#include "export/chart/qt_chart_renderer.h"
#include "export/pdf/pdf_writer.h"
#include "fill/main_thread_work.h"
#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "objects/chart_renderer.h"
#include "page/page_dump.h"
#include "page/prepared_report_file.h"
#include "render/page_painter.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <thread>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

// Fills a one-page template with one chart. The attributes go unescaped into the chart tag, so
// callers bring balanced quotes and XML-safe text. Empty values leave the values element out, and
// data goes in ahead of the page. All three are put in by one arg call, so a percent sign inside
// one of them is not taken for a placeholder.
QByteArray chartTemplate(const QString& chartAttributes, const QString& values = {}, const QString& data = {})
{
    QString xml = uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Graf">%1
  <page name="Strana" paper="Custom" paperWidth="150" paperHeight="110" leftMargin="0" topMargin="0" rightMargin="0" bottomMargin="0">
    <band name="Titul" type="ReportTitle" height="100">
      <chart name="Graf" left="5" top="5" width="140" height="95" %2>%3</chart>
    </band>
  </page>
</sestava>
)"_s.arg(data, chartAttributes, values.isEmpty() ? QString() : u"<values>"_s + values + u"</values>"_s);
    return xml.toUtf8();
}

// Each line is a series: a name, a colon, then one number per category with a decimal comma. Two
// series of three numbers match the three months of fixedAttributes.
const QString fixedValues = u"Tržby: 120; 340,5; 260\nNáklady: 80; 150; 210"_s;
// The tests look for these words in the output, so a change here has to be repeated in the
// expected texts and the reference pictures.
const QString fixedAttributes =
    uR"(categories="Leden; Únor; Březen" title="Obrat firmy" categoryAxisTitle="Měsíc" valueAxisTitle="Tisíce Kč" valueLabels="true")"_s;

// Whatever one run of load and fill leaves behind. ok stays false until a fill has succeeded, and
// diagnostics collects messages from both steps.
struct Filled {
    Report report;
    std::unique_ptr<page::PreparedReport> prepared = std::make_unique<page::PreparedReport>();
    Diagnostics diagnostics;
    bool ok = false;
};

// Asserts nothing itself, because the fault tests need the diagnostics of a run that went wrong. A
// template that does not load returns early with ok still false. The folder matters only to
// templates with a data source, whose database is named without a path.
void fill(Filled& out, const QByteArray& text, const QString& folder = {})
{
    if (!io::loadReportFromData(out.report, text, u"graf"_s, out.diagnostics))
        return;
    FillOptions options;
    options.templateFolder = folder;
    out.ok = fillReport(out.report, options, *out.prepared, out.diagnostics);
}

QString dumpOf(const page::PreparedReport& prepared)
{
    return page::dumpPreparedReport(prepared);
}

// The items of a page are variants, so the kind of an item is the alternative it holds, here one
// of PathItem, ImageItem or GradientItem.
template <class T>
int countOf(const page::PreparedPage& page)
{
    return int(std::count_if(page.items.begin(), page.items.end(),
                             [](const page::Item& item) { return std::holds_alternative<T>(item); }));
}

// Waits up to 60 seconds for the program. The returned text is decoded as UTF-8; out receives the
// bytes as they came, which a search in PDF content needs because decoding can alter binary data.
QString run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    const QByteArray bytes = p.readAllStandardOutput();
    if (out)
        *out = bytes;
    return QString::fromUtf8(bytes);
}

// A PDF's page text with its spaces (no-break ones included) taken out,
// so that numbers and words compare whatever the spacing.
QString squeezed(QString text)
{
    // Line breaks go too, so a title split over two lines still compares. Expected texts must be
    // written the same way: "Obrat firmy" is looked for as "Obratfirmy".
    text.remove(u' ').remove(QChar(0x00a0)).remove(QChar(0x202f)).remove(u'\n');
    return text;
}

// Three months, two rates, amounts with cents that sum up exactly.
QSqlDatabase salesDatabase(const QString& file)
{
    // The connection name is fixed, so the caller calls removeDatabase once its database and query
    // objects are gone, and before this function runs again.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_chart_sums"_s);
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(u"CREATE TABLE prodej (mesic TEXT, sazba TEXT, castka REAL, naklady REAL)"_s);
    q.prepare(u"INSERT INTO prodej VALUES (?, ?, ?, ?)"_s);
    // The month repeats every 3 rows and the rate every 2, so the 60 rows spread evenly: 10 for
    // each of the 6 pairs of month and rate.
    for (int i = 0; i < 60; ++i) {
        q.addBindValue(u"M%1"_s.arg(i % 3 + 1));
        q.addBindValue(i % 2 ? u"21 %"_s : u"12 %"_s);
        // Quarters and halves are exact in binary, so a sum does not depend on the order of
        // adding. Row 8 gives 100.25 * 2 + 8 = 208.5; the 20 rows of M1 add up to 8489.75.
        q.addBindValue(100.25 * (i % 7 + 1) + i);
        q.addBindValue(40.5 * (i % 5));
        q.exec();
    }
    return db;
}

// The database is a bare file name, so a fill using this text has to be given the folder where
// salesDatabase created prodej.sqlite.
const QString salesData = uR"(
  <data>
    <connection name="Db" database="prodej.sqlite"/>
    <query name="Prodej" connection="Db">
      <sql>SELECT * FROM prodej ORDER BY mesic, sazba</sql>
    </query>
  </data>)"_s;

} // namespace

class TstChartRender : public QObject {
    Q_OBJECT
private slots:
    // The renderer is a global setting that every test here relies on; faultsAreReported takes it
    // out for one row and puts it back.
    void initTestCase() { chart::installChartRenderer(); }

    void pdfHoldsPathsAndTexts_data();
    void pdfHoldsPathsAndTexts();
    void matchesReferencePicture_data();
    void matchesReferencePicture();
    void valueLabelsAreSqlSums_data();
    void valueLabelsAreSqlSums();
    void drawsForAFillOnAWorkerThread_data();
    void drawsForAFillOnAWorkerThread();
    void preparedReportFileKeepsTheChart();
    void faultsAreReported_data();
    void faultsAreReported();
    void aBandsOwnDataSetIsRefused();

private:
    // Holds the PDFs and the prepared-report file, and is deleted with the test object. PDFs are
    // named by chart type, so the data rows do not overwrite each other.
    QTemporaryDir m_dir;
};

void TstChartRender::pdfHoldsPathsAndTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("texts");
    // Written without spaces to match squeezed(). The order counts: the scatter row takes mid(0,
    // 3), the title and both axis titles, and leaves the month names out.
    const QStringList axes{u"Obratfirmy"_s, u"Měsíc"_s, u"TisíceKč"_s, u"Leden"_s, u"Únor"_s, u"Březen"_s};
    const QStringList legend{u"Tržby"_s, u"Náklady"_s};
    for (const char* type : {"Bar", "HorizontalBar", "StackedBar", "Line", "Area"})
        QTest::newRow(type) << QString::fromLatin1(type) << axes + legend;
    // Scattered points stand at numbers: categories that are none are positions.
    QTest::newRow("Scatter") << u"Scatter"_s << axes.mid(0, 3) + legend + QStringList{u"3,00"_s};
    // The legend of a pie names its slices: the categories.
    for (const char* type : {"Pie", "Doughnut"})
        QTest::newRow(type) << QString::fromLatin1(type)
                            << QStringList{u"Obratfirmy"_s, u"Leden"_s, u"Únor"_s, u"Březen"_s, u"340,5"_s};
}

void TstChartRender::pdfHoldsPathsAndTexts()
{
    QFETCH(QString, type);
    QFETCH(QStringList, texts);
    Filled filled;
    fill(filled, chartTemplate(u"chartType=\"%1\" %2"_s.arg(type, fixedAttributes), fixedValues));
    QVERIFY2(filled.ok && filled.diagnostics.isEmpty(), qPrintable(filled.diagnostics.toString()));
    const auto page = filled.prepared->pages().page(0);
    QVERIFY(page);
    // The page items are checked before the PDF is written, so a chart that arrived as a picture
    // fails here and not in the PDF tools' output.
    QVERIFY(countOf<page::PathItem>(*page) > 10);
    QCOMPARE(countOf<page::ImageItem>(*page), 0);

    const QString pdf = m_dir.filePath(type + u".pdf"_s);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY2(writePdf(*filled.prepared, file, {}, &error), qPrintable(error));
    // Closing flushes what QFile still buffers; the programs below open the file by its path and
    // would otherwise read a cut-off PDF.
    file.close();
    const QString text = squeezed(run(u"pdftotext"_s, {pdf, u"-"_s}));
    for (const QString& expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + u" not in: "_s + text));
    // The numbers of a value axis too, in the Czech form.
    if (type != u"Pie" && type != u"Doughnut")
        QVERIFY2(text.contains(u"340,5"_s), qPrintable(text));
    QVERIFY(run(u"pdfimages"_s, {u"-list"_s, pdf}).count(u'\n') <= 2); // the header only
    // Vector paths: filled and stroked ones in the uncompressed content.
    QByteArray content;
    // The qdf form writes content streams uncompressed with operators on lines of their own, which
    // is what lets a plain byte search find them.
    run(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, pdf, u"-"_s}, &content);
    // In PDF content f fills by the nonzero rule and f* by the even-odd rule; either counts as a
    // filled path. S strokes.
    QVERIFY2(content.count("\nf\n") + content.count("\nf*\n") > 3, "no filled paths");
    QVERIFY2(content.count("\nS\n") > 3, "no stroked paths");
}

void TstChartRender::matchesReferencePicture_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("theme");
    // Type and theme in lower case make up the reference file's name, such as chart_bar_light.png.
    // Colours are not part of it, so two rows with the same type and theme would share one
    // picture.
    QTest::newRow("sloupce") << u"Bar"_s << u"Light"_s;
    QTest::newRow("skládané, tmavý motiv") << u"StackedBar"_s << u"Dark"_s;
    QTest::newRow("čáry") << u"Line"_s << u"BlueCerulean"_s;
    QTest::newRow("koláč") << u"Pie"_s << u"Light"_s;
    QTest::newRow("body, vlastní barvy") << u"Scatter"_s << u"Light"_s;
}

void TstChartRender::matchesReferencePicture()
{
    QFETCH(QString, type);
    QFETCH(QString, theme);
    // One colour for each of the two series, in the scatter row only; the other rows show the
    // colours of their theme.
    const QString colors = type == u"Scatter" ? u"colors=\"#d02020; #20a020\""_s : QString();
    Filled filled;
    fill(filled, chartTemplate(u"chartType=\"%1\" theme=\"%2\" %3 %4"_s.arg(type, theme, colors, fixedAttributes),
                               fixedValues));
    QVERIFY2(filled.ok && filled.diagnostics.isEmpty(), qPrintable(filled.diagnostics.toString()));
    // At 72 dpi the page of 150 by 110 mm comes to about 425 by 312 pixels. Another resolution
    // would need new reference pictures.
    const QImage image = render::renderPageImage(*filled.prepared->pages().page(0), *filled.prepared, 72);
    // The path starts at the source directory compiled in, so the working directory does not
    // matter. An empty result means the pictures match.
    const QString mismatch = testing::compareWithReference(
        image,
        QStringLiteral(SESTAVA_SOURCE_DIR "/tests/export/chart/reference/chart_") + type.toLower() + u"_"_s
            + theme.toLower() + u".png"_s,
        0.0005); // a missing word would change more
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstChartRender::valueLabelsAreSqlSums_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("sums"); // SQL giving the expected labels, one per row
    // Two fields over three months: three sums of castka, then three of naklady.
    QTest::newRow("one series per field")
        << u"valueFields=\"castka; naklady\""_s
        << u"SELECT SUM(castka) FROM prodej GROUP BY mesic UNION ALL SELECT SUM(naklady) FROM prodej GROUP BY mesic"_s;
    // Two rates over three months, again six sums; each rate becomes a series of its own.
    QTest::newRow("one series per group value")
        << u"valueFields=\"castka\" seriesField=\"sazba\""_s
        << u"SELECT SUM(castka) FROM prodej GROUP BY sazba, mesic"_s;
}

void TstChartRender::valueLabelsAreSqlSums()
{
    QFETCH(QString, attributes);
    QFETCH(QString, sums);
    QTemporaryDir dir;
    QStringList expected;
    {
        // The inner block ends the life of db and q before removeDatabase is called. A connection
        // still held by either would be reported by Qt as in use.
        QSqlDatabase db = salesDatabase(dir.filePath(u"prodej.sqlite"_s));
        QSqlQuery q(db);
        QVERIFY(q.exec(sums));
        // Labels are compared as Czech text. The 'g' format with 15 digits drops trailing zeros
        // and the noise of binary fractions: 8489.75 ends in ",75" and 1620 has no decimals.
        const QLocale czech(QLocale::Czech);
        while (q.next())
            expected << czech.toString(q.value(0).toDouble(), 'g', 15);
    }
    QSqlDatabase::removeDatabase(u"tst_chart_sums"_s);
    // Without this count, a query that returned no rows would leave the loop below nothing to
    // check and the test would pass.
    QCOMPARE(expected.size(), 6);

    Filled filled;
    fill(filled,
         chartTemplate(u"dataSet=\"Prodej\" categoryField=\"mesic\" valueLabels=\"true\" "_s + attributes, {}, salesData),
         dir.path());
    QVERIFY2(filled.ok && filled.diagnostics.isEmpty(), qPrintable(filled.diagnostics.toString()));
    // Texts stand in quotes in the dump. Searching with the quotes matches a whole label, so a sum
    // is not found inside a longer number.
    const QString dump = dumpOf(*filled.prepared);
    for (const QString& label : expected)
        QVERIFY2(dump.contains(u"\""_s + label + u"\""_s), qPrintable(label + u"\n"_s + dump));
}

void TstChartRender::drawsForAFillOnAWorkerThread_data()
{
    QTest::addColumn<bool>("eventLoop");
    QTest::newRow("the main thread runs its event loop") << true;
    QTest::newRow("the main thread waits for the fill") << false;
}

void TstChartRender::drawsForAFillOnAWorkerThread()
{
    QFETCH(bool, eventLoop);
    Filled filled;
    QVERIFY(io::loadReportFromData(filled.report, chartTemplate(fixedAttributes, fixedValues), u"graf"_s,
                                   filled.diagnostics));
    // Set by the worker as its last step and polled by the main thread in both variants.
    std::atomic<bool> done{false};
    // The lambda works on locals by reference, and destroying a thread that is still joinable ends
    // the program. So no QVERIFY, which returns on failure, may stand between here and join().
    std::thread worker([&] {
        filled.ok = fillReport(filled.report, FillOptions{}, *filled.prepared, filled.diagnostics);
        done = true;
    });
    if (eventLoop) {
        QEventLoop loop;
        QTimer poll;
        // The quit comes from a timer on the main thread, so the worker never touches the loop.
        // Every 5 ms the flag is looked at, and between ticks the loop is free to serve the fill.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
    } else {
        // Joining straight away would block the main thread; this call keeps it available for the
        // work a fill hands over until done is set.
        runMainThreadWorkUntil(done);
    }
    // After the join the worker's writes to filled can be read without further locking.
    worker.join();
    QVERIFY2(filled.ok && filled.diagnostics.isEmpty(), qPrintable(filled.diagnostics.toString()));
    const QString dump = dumpOf(*filled.prepared);
    QVERIFY2(dump.contains(u"\"Obrat firmy\""_s) && dump.contains(u"\"Náklady\""_s), qPrintable(dump));
}

void TstChartRender::preparedReportFileKeepsTheChart()
{
    Filled filled;
    // This theme is chosen for its gradient background, so the round trip covers gradient items
    // beside paths and texts.
    fill(filled, chartTemplate(u"theme=\"BlueCerulean\" "_s + fixedAttributes, fixedValues));
    QVERIFY(filled.ok);
    const QString path = m_dir.filePath(u"graf.pripravena"_s);
    QString error;
    QVERIFY2(page::savePreparedReport(*filled.prepared, path, &error), qPrintable(error));
    const auto loaded = page::loadPreparedReport(path, &error);
    QVERIFY2(loaded, qPrintable(error));
    const auto before = filled.prepared->pages().page(0);
    const auto after = loaded->pages().page(0);
    QVERIFY(before && after);
    // The theme's background is a gradient.
    QVERIFY(countOf<page::GradientItem>(*before) > 0);
    QVERIFY(*before == *after);
    // The comparison above covers the first page; the dump covers the report as a whole.
    QCOMPARE(dumpOf(*loaded), dumpOf(*filled.prepared));
}

void TstChartRender::faultsAreReported_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("renderer");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown data set") << chartTemplate(u"dataSet=\"Nic\" valueFields=\"a\""_s) << true
                                      << u"datovou sadu „Nic“, která v šabloně není"_s;
    // The data set does not exist either, yet the missing value fields must be the first message,
    // since faultsAreReported reads only the front one.
    QTest::newRow("no value fields") << chartTemplate(u"dataSet=\"Nic\""_s) << true << u"nemá pole hodnot"_s;
    QTest::newRow("a fixed value that is no number")
        << chartTemplate(fixedAttributes, u"Tržby: 1; dva; 3"_s) << true << u"Řádek 1 pevných hodnot"_s;
    QTest::newRow("a colour that is none") << chartTemplate(u"colors=\"#12; #00ff00\" "_s + fixedAttributes, fixedValues)
                                           << true << u"Barva „#12“"_s;
    QTest::newRow("no renderer") << chartTemplate(fixedAttributes, fixedValues) << false << u"Graf nelze nakreslit"_s;
}

void TstChartRender::faultsAreReported()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, renderer);
    QFETCH(QString, message);
    // The renderer is removed for the whole process, so it is installed again right after the
    // fill. Doing that after the checks would skip it on a failure and break the tests that
    // follow.
    if (!renderer)
        setChartRenderer(nullptr);
    Filled filled;
    fill(filled, text);
    chart::installChartRenderer();
    QVERIFY(!filled.diagnostics.isEmpty());
    const Diagnostic& d = filled.diagnostics.items().front();
    QVERIFY2(d.message.contains(message), qPrintable(d.message));
    // The message has to name the chart and, below, a line of the template, so that a user can
    // find the faulty element.
    QCOMPARE(d.object, u"Graf"_s);
    QVERIFY(d.line > 0);
}

void TstChartRender::aBandsOwnDataSetIsRefused()
{
    // Reading the data set the band walks would lose the band's row.
    QTemporaryDir dir;
    // The returned database object is a temporary that ends with this statement, which leaves the
    // connection free to be removed on the next line.
    salesDatabase(dir.filePath(u"prodej.sqlite"_s)).close();
    QSqlDatabase::removeDatabase(u"tst_chart_sums"_s);
    QByteArray text = chartTemplate(u"dataSet=\"Prodej\" categoryField=\"mesic\" valueFields=\"castka\""_s, {}, salesData);
    // Turns the title band into a data band that walks the chart's own data set. The searched text
    // must match chartTemplate letter for letter, or nothing is replaced and no fault arises.
    text.replace(R"(type="ReportTitle")", R"(type="MasterData" dataSet="Prodej")");
    Filled filled;
    fill(filled, text, dir.path());
    const QString all = filled.diagnostics.toString();
    QVERIFY2(all.contains(u"kterou prochází pás „Titul“"_s), qPrintable(all));
    QCOMPARE(filled.diagnostics.items().front().object, u"Graf"_s);
}

// Qt Charts builds on graphics widgets, which need a QApplication; the guiless main of other tests
// would not do.
QTEST_MAIN(TstChartRender)
#include "tst_chart_render.moc"

