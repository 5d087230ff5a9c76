// The DOCX export read back: the package unzipped and document.xml checked
// (texts, the grid's cells and merges, one stored copy of a repeated
// picture, a section per paper size), LibreOffice Writer turning it into a
// PDF with the same text, a cancelled export leaving nothing, and the
// command-line tool writing one.

#include "cli_process.h"
#include "fixture/export_fixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

// What the test reads out of document.xml.
struct DocumentFacts {
    QStringList paragraphs; // text of each paragraph, in order
    int tables = 0;
    int drawings = 0;
    int floating = 0;       // wp:anchor pictures
    QStringList embeds;     // r:embed of each picture
    QList<QSize> sections;  // w:pgSz of each section, twips
    // One entry per section, in step with sections; empty when w:orient is not given.
    QStringList orientations;
    int rowRestarts = 0;    // vMerge restart
    int rowContinues = 0;   // vMerge without a value
    QStringList spannedTexts; // texts of cells with gridSpan > 1
    // Like spannedTexts, holds the whole text of a cell, its paragraphs run together without a
    // separator.
    QStringList borderedTexts;
    QStringList centredTexts;
    QStringList rightTexts;
    QStringList boldTexts;
};

// Reads the XML in one forward pass. Start tags reset or set the state of the current paragraph
// and cell, text is added to both, and the end tags sort the finished text into the lists. An
// inner paragraph of a cell therefore counts twice: in paragraphs and as part of the cell.
DocumentFacts readDocument(const QByteArray& xml)
{
    DocumentFacts facts;
    QXmlStreamReader reader(xml);
    QString paragraph;
    QString cell;
    bool cellSpanned = false, cellBordered = false, paragraphBold = false;
    QString paragraphAlign;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.qualifiedName();
        if (reader.isStartElement()) {
            if (name == u"w:p") {
                paragraph.clear();
                paragraphAlign.clear();
                paragraphBold = false;
            } else if (name == u"w:tc") {
                cell.clear();
                cellSpanned = cellBordered = false;
            } else if (name == u"w:t") {
                // readElementText reads on past the closing tag, so w:t never shows up among the
                // end elements below.
                const QString text = reader.readElementText();
                paragraph += text;
                cell += text;
            } else if (name == u"w:tbl") {
                ++facts.tables;
            } else if (name == u"w:drawing") {
                ++facts.drawings;
            } else if (name == u"wp:anchor") {
                ++facts.floating;
            } else if (name == u"a:blip") {
                facts.embeds << reader.attributes().value(u"r:embed"_s).toString();
            } else if (name == u"w:pgSz") {
                // Sizes are in twips, 1/1440 inch: 210 mm / 25.4 * 1440 is 11905.5, written as
                // 11906.
                facts.sections << QSize(reader.attributes().value(u"w:w"_s).toInt(),
                                        reader.attributes().value(u"w:h"_s).toInt());
                facts.orientations << reader.attributes().value(u"w:orient"_s).toString();
            } else if (name == u"w:vMerge") {
                // In WordprocessingML a w:vMerge without a value continues the merge begun above
                // it.
                if (reader.attributes().value(u"w:val"_s) == u"restart")
                    ++facts.rowRestarts;
                else
                    ++facts.rowContinues;
            } else if (name == u"w:gridSpan") {
                // The presence of the element is enough here; its number of columns is not read.
                cellSpanned = true;
            } else if (name == u"w:tcBorders") {
                cellBordered = true;
            } else if (name == u"w:jc") {
                // Tables can carry w:jc too. Such a value does no harm, since the next w:p clears
                // it before any text is sorted.
                paragraphAlign = reader.attributes().value(u"w:val"_s).toString();
            } else if (name == u"w:b") {
                // One bold run marks the whole paragraph as bold.
                paragraphBold = true;
            }
        } else if (reader.isEndElement()) {
            if (name == u"w:p") {
                facts.paragraphs << paragraph;
                if (paragraphAlign == u"center")
                    facts.centredTexts << paragraph;
                if (paragraphAlign == u"right")
                    facts.rightTexts << paragraph;
                if (paragraphBold)
                    facts.boldTexts << paragraph;
            } else if (name == u"w:tc" && !cell.isEmpty()) {
                // Only cells with text get this far, so the empty cells of a grid, framed or not,
                // do not fill the lists.
                if (cellSpanned)
                    facts.spannedTexts << cell;
                if (cellBordered)
                    facts.borderedTexts << cell;
            }
        }
    }
    // Puts the parser's message in place of the paragraphs, so the text checks fail and those that
    // print the paragraphs show the reason.
    if (reader.hasError())
        facts.paragraphs = QStringList{u"XML ERROR: "_s + reader.errorString()};
    return facts;
}

// Every entry of a zip file by name; empty when it cannot be opened.
QMap<QString, QByteArray> unzip(const QString& path)
{
    // The map sorts by name, which packageParts uses: image1.png comes before image2.png whatever
    // their order in the archive.
    QMap<QString, QByteArray> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        // The buffer gets the unpacked size from the entry's stat, so one read can take the whole
        // entry.
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
        entries.insert(QString::fromUtf8(stat.name), bytes);
    }
    zip_close(archive);
    return entries;
}

// Each call draws a new image with equal pixels. fillReport needs that to register the same logo
// under two ids.
QImage logo()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(qRgb(200, 30, 30));
    for (int x = 0; x < 40; ++x)
        image.setPixel(x, 10, qRgb(255, 255, 255));
    return image;
}

page::ImageItem picture(page::ImageId id, const QRectF& box)
{
    page::ImageItem item;
    item.box = box;
    item.image = id;
    return item;
}

// Two A4 pages and an A5 landscape one: a title over the whole table, a
// framed header, a note over two rows, and one logo shown three times
// (under two ids with the same pixels).
void fillReport(page::PreparedReport& report)
{
    using exporttest::laidOutText;
    using exporttest::TextLook;
    // The two ids stand for separately drawn images; only comparing the content can show that they
    // are one picture.
    const page::ImageId logoId = report.addImage({logo(), {}, "png"});
    const page::ImageId sameLogo = report.addImage({logo(), {}, "png"});

    page::PreparedPage first;
    first.size = {210, 297};
    TextLook title;
    title.sizePt = 14;
    title.bold = true;
    title.hAlign = text::HAlign::Center;
    page::TextItem heading = laidOutText(report, {20, 20, 170, 10}, u"Přehled faktur"_s, title);
    // The role is what the data-only export filters by: this title must disappear there, while the
    // customer with the MasterData role stays.
    heading.role = page::BandRole::ReportTitle;
    first.items.push_back(heading);
    // Column edges in millimetres, giving widths of 40, 80 and 50. The title's box runs from 20 to
    // 190 and so covers all three columns.
    const double columns[] = {20, 60, 140, 190};
    const QString headers[] = {u"Číslo"_s, u"Odběratel"_s, u"Částka"_s};
    for (int c = 0; c < 3; ++c) {
        const QRectF box(columns[c], 40, columns[c + 1] - columns[c], 6);
        // The frame has exactly the box of the text put on top of it, which is how the header's
        // borders can become cell borders.
        first.items.push_back(exporttest::framed(box, 0.3, qRgb(230, 230, 230)));
        TextLook look;
        look.hAlign = c == 2 ? text::HAlign::Right : text::HAlign::Left;
        first.items.push_back(laidOutText(report, box, headers[c], look));
    }
    // Twelve millimetres high, from 46 to 58, beside two rows of six: 46 to 52 and 52 to 58. This
    // is what calls for a vertical merge.
    first.items.push_back(laidOutText(report, {20, 46, 40, 12}, u"Poznámka"_s));
    page::TextItem customer = laidOutText(report, {60, 46, 80, 6}, u"Novák s.r.o."_s);
    customer.role = page::BandRole::MasterData;
    first.items.push_back(customer);
    first.items.push_back(laidOutText(report, {60, 52, 80, 6}, u"Dvořák a syn"_s));
    TextLook amount;
    amount.hAlign = text::HAlign::Right;
    first.items.push_back(laidOutText(report, {140, 46, 50, 6}, u"1 250,00 Kč"_s, amount));
    first.items.push_back(laidOutText(report, {140, 52, 50, 6}, u"980,50 Kč"_s, amount));
    first.items.push_back(picture(logoId, {150, 250, 40, 20}));
    // Vector graphics (a barcode's bars) become a picture drawn by the page painter.
    page::PathItem bars;
    // The path is drawn relative to the box. Ten bars of 2 mm stand 4 mm apart, so the last one
    // ends at 38 of the 40 mm.
    bars.box = QRectF(20, 100, 40, 15);
    for (int i = 0; i < 10; ++i)
        bars.path.addRect(i * 4.0, 0, 2.0, 15.0);
    bars.fill = qRgb(0, 0, 0);
    first.items.push_back(bars);
    report.pages().append(first);

    page::PreparedPage second;
    second.size = {210, 297};
    second.items.push_back(laidOutText(report, {20, 20, 100, 8}, u"Strana dvě"_s));
    second.items.push_back(picture(logoId, {20, 40, 40, 20}));
    // Covers 100 to 140 mm across and 40 to 60 mm down. The text added next starts at 110, 45 and
    // so lies over it, while the picture beside it stays free.
    second.items.push_back(picture(sameLogo, {100, 40, 40, 20}));
    // A text over a picture: the picture floats at its place on the page.
    second.items.push_back(laidOutText(report, {110, 45, 40, 6}, u"Přes obrázek"_s));
    report.pages().append(second);

    page::PreparedPage third;
    // A5 on its side. The change of size from the two A4 pages is what demands a second section.
    third.size = {210, 148};
    third.items.push_back(laidOutText(report, {15, 15, 120, 8}, u"Příloha na A5"_s));
    report.pages().append(third);
    report.pages().finish();
}

// exitCode stays -1 when the program does not start, runs out of time or crashes, so a check for 0
// covers these cases too.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    // Error output is mixed into out, so a failed check can print what the tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(timeoutMs))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

} // namespace

class TestDocx : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void packageParts();
    void documentContent();
    void writerReadsIt();
    void dataOnly();
    void cancelLeavesNothing();
    void commandLine();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QMap<QString, QByteArray> m_entries;
};

// Exports and unpacks once for the tests that follow. packageParts and documentContent read
// m_entries, and writerReadsIt converts the file at m_path. If a check fails here, Qt Test does
// not run the other tests.
void TestDocx::initTestCase()
{
    QVERIFY(m_dir.isValid());
    page::PreparedReport report;
    report.info().title = u"Faktury"_s;
    fillReport(report);
    m_path = m_dir.filePath(u"faktury.docx"_s);
    const exporttest::Written written = exporttest::exportReport(u"docx"_s, report, m_path);
    QVERIFY2(written.ok, qPrintable(written.error));
    m_entries = unzip(m_path);
    QVERIFY2(!m_entries.isEmpty(), "the file is not a zip archive");
}

void TestDocx::packageParts()
{
    for (const QString& part : {u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/document.xml"_s,
                                u"word/_rels/document.xml.rels"_s, u"word/styles.xml"_s, u"docProps/core.xml"_s})
        QVERIFY2(m_entries.contains(part), qPrintable(part));
    // One stored copy of the logo, however often and under however many ids it shows.
    QStringList media;
    for (const QString& name : m_entries.keys())
        if (name.startsWith(u"word/media/"_s))
            media << name;
    // Four pictures are placed but two are stored: the logo and the drawn bars.
    QCOMPARE(media, (QStringList{u"word/media/image1.png"_s, u"word/media/image2.png"_s}));
    QImage logoPicture = QImage::fromData(m_entries.value(media.first()), "PNG");
    QImage bars = QImage::fromData(m_entries.value(media.last()), "PNG");
    // Which of the two gets number 1 is left open. The logo is told by its own 40 by 20 pixels,
    // and the two are exchanged when it came second.
    if (logoPicture.size() != QSize(40, 20))
        std::swap(logoPicture, bars);
    QCOMPARE(logoPicture.size(), QSize(40, 20));
    // The bars at 300 dpi: black bars, clear gaps.
    QCOMPARE(bars.size(), QSize(473, 178));
    // At 300 dpi the 40 by 15 mm box is 472.4 by 177.2 pixels, rounded up to 473 by 178. Pixel 5
    // lies 0.4 mm in, inside the first bar; pixel 35 lies at 3 mm, in the gap between 2 and 4 mm.
    QCOMPARE(QColor(bars.pixel(5, 80)), QColor(Qt::black));
    QCOMPARE(qAlpha(bars.pixel(35, 80)), 0);
    QVERIFY(m_entries.value(u"word/_rels/document.xml.rels"_s).contains("media/image1.png"));
    QVERIFY(m_entries.value(u"docProps/core.xml"_s).contains("<dc:title>Faktury</dc:title>"));
}

void TestDocx::documentContent()
{
    const DocumentFacts facts = readDocument(m_entries.value(u"word/document.xml"_s));
    for (const QString& text : {u"Přehled faktur"_s, u"Číslo"_s, u"Odběratel"_s, u"Částka"_s, u"Poznámka"_s,
                                u"Novák s.r.o."_s, u"1 250,00 Kč"_s, u"Strana dvě"_s, u"Příloha na A5"_s})
        QVERIFY2(facts.paragraphs.contains(text), qPrintable(text + u" in "_s + facts.paragraphs.join(u'|')));
    // Three tables over the whole document, which has three pages.
    QCOMPARE(facts.tables, 3);
    // The title covers the table's columns; the note covers two rows.
    QVERIFY2(facts.spannedTexts.contains(u"Přehled faktur"_s), qPrintable(facts.spannedTexts.join(u'|')));
    // Checked as lower bounds: the note needs one restart and one continuation, and other merges
    // of the grid are allowed.
    QVERIFY(facts.rowRestarts >= 1);
    QVERIFY(facts.rowContinues >= 1);
    QVERIFY2(facts.borderedTexts.contains(u"Odběratel"_s), qPrintable(facts.borderedTexts.join(u'|')));
    QVERIFY(facts.centredTexts.contains(u"Přehled faktur"_s));
    QVERIFY(facts.rightTexts.contains(u"980,50 Kč"_s));
    QVERIFY(facts.boldTexts.contains(u"Přehled faktur"_s));
    QVERIFY(!facts.boldTexts.contains(u"Poznámka"_s));
    // Three logos and the bars. Only the logo with a text over it floats; the other three are
    // placed inline.
    QCOMPARE(facts.drawings, 4);
    QCOMPARE(facts.floating, 1);
    // The numbering of the relationship ids is left open, so the counts are sorted first: the bars
    // are used once, the logo three times.
    QList<int> uses{int(facts.embeds.count(u"rIdImg1"_s)), int(facts.embeds.count(u"rIdImg2"_s))};
    std::sort(uses.begin(), uses.end());
    QCOMPARE(uses, (QList<int>{1, 3}));
    // A4 twice, then A5 landscape: two sections.
    QCOMPARE(facts.sections, (QList<QSize>{QSize(11906, 16838), QSize(11906, 8391)}));
    // A portrait section carries no w:orient and reads as an empty string.
    QCOMPARE(facts.orientations, (QStringList{QString(), u"landscape"_s}));
}

void TestDocx::writerReadsIt()
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    if (office.isEmpty())
        QFAIL("LibreOffice is not installed (package libreoffice-writer)");
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QFAIL("pdftotext is not installed (package poppler-utils)");
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice already running, which would otherwise take over the call.
    QTemporaryDir profile;
    const QString outDir = m_dir.filePath(u"pdf"_s);
    const ToolRun convert = runTool(office, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(),
                                             u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, outDir, m_path});
    const QString pdf = outDir + u"/faktury.pdf"_s;
    // The file is checked as well as the exit code, since success alone does not prove that a PDF
    // was written.
    QVERIFY2(convert.exitCode == 0 && QFile::exists(pdf), qPrintable(convert.out));

    const QString info = runTool(u"pdfinfo"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"3"_s, pdf}).out;
    QVERIFY2(info.contains(QRegularExpression(u"Pages: +3\\n"_s)), qPrintable(info));
    // In points, 210 by 297 mm is 595.3 by 841.9, and the 148 mm of the last page is 419.5. The
    // decimals are left open for rounding.
    QVERIFY2(info.contains(QRegularExpression(u"Page +1 size: +595\\.\\d* x 841\\.\\d*"_s)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(u"Page +3 size: +595\\.\\d* x 419\\.\\d*"_s)), qPrintable(info));
    for (int page = 1; page <= 3; ++page) {
        // Each page is read by itself, so a text that slipped to another page fails. No-break
        // spaces become plain ones so that amounts such as "1 250,00 Kč" can be compared.
        const QString text = runTool(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page),
                                                       u"-layout"_s, pdf, u"-"_s})
                                 .out.replace(QChar(0xA0), u' ');
        const QStringList expected = page == 1   ? QStringList{u"Přehled faktur"_s, u"Odběratel"_s, u"Dvořák a syn"_s,
                                                             u"1 250,00 Kč"_s}
                                     : page == 2 ? QStringList{u"Strana dvě"_s, u"Přes obrázek"_s}
                                                 : QStringList{u"Příloha na A5"_s};
        for (const QString& words : expected)
            QVERIFY2(text.contains(words), qPrintable(u"page %1: %2 not in\n%3"_s.arg(page).arg(words, text)));
    }
}

void TestDocx::dataOnly()
{
    page::PreparedReport report;
    fillReport(report);
    const QString path = m_dir.filePath(u"jen-data.docx"_s);
    const exporttest::Written written = exporttest::exportReport(u"docx"_s, report, path, {}, {}, true);
    QVERIFY2(written.ok, qPrintable(written.error));
    const DocumentFacts facts = readDocument(unzip(path).value(u"word/document.xml"_s));
    QVERIFY(facts.paragraphs.contains(u"Novák s.r.o."_s));
    QVERIFY(!facts.paragraphs.contains(u"Přehled faktur"_s));
    // Losing items does not lose pages: both paper sizes must still be there.
    QCOMPARE(facts.sections.size(), 2);
}

void TestDocx::cancelLeavesNothing()
{
    page::PreparedReport report;
    fillReport(report);
    // A directory of its own, because the check at the end expects it to be completely empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zruseno.docx"_s);
    // The progress callback cancels by returning false, here from page 2 on, when the export is
    // already under way.
    const exporttest::Written written = exporttest::exportReport(u"docx"_s, report, path, {}, [](int page, int) { return page < 2; });
    QVERIFY(!written.ok);
    // A cancelled export is told from a failed one by its empty error text.
    QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

// Goes through the real program: a template is filled and exported in another process, and the
// result is read back with the same helpers.
void TestDocx::commandLine()
{
    const QString output = m_dir.filePath(u"z-prikazove-radky.docx"_s);
    const CliResult r = runSestava({u"export"_s, QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/cli/data/output/cte_soubory.sestava"_s,
                                    u"-f"_s, u"docx"_s, u"-o"_s, output});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto entries = unzip(output);
    const DocumentFacts facts = readDocument(entries.value(u"word/document.xml"_s));
    QVERIFY2(facts.paragraphs.contains(u"Šroub"_s), qPrintable(facts.paragraphs.join(u'|')));
    QVERIFY(facts.paragraphs.contains(u"Matice"_s));
    QCOMPARE(facts.drawings, 1);
}

// Written out so that the application is a QGuiApplication: laying out text and drawing need Qt's
// fonts, but no widgets are used.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestDocx test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_docx.moc"
