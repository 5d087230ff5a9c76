// Document-level parts of written PDFs, read back with pdfinfo, pdfimages
// and qpdf: info, page sizes, outline, viewer preferences, links, pictures,
// permissions, and what a failing write or a cancel gives.

#include "pdf_test_support.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace sestava;
using namespace sestava::pdftest;

namespace {

// A report of `pages` A4 pages with a line of text on each.
void fillReport(page::PreparedReport& report, int pages)
{
    // Pages are indexed from 0 but their texts count from 1, so index 0 reads "Stránka číslo 1".
    // finish() is left to the caller, who may still append or replace pages.
    for (int i = 0; i < pages; ++i) {
        page::PreparedPage page = a4Page();
        TextSpec spec;
        spec.text = QStringLiteral("Stránka číslo %1").arg(i + 1);
        page.items.emplace_back(textItem(report, QRectF(20, 20, 170, 10), spec));
        report.pages().append(std::move(page));
    }
}

// The catalog dictionary as qpdf reads it.
QJsonObject catalogOf(const QString& path)
{
    // The second element of the "qpdf" array maps object names to objects. The trailer's /Root is
    // a reference such as "1 0 R", which makes the key "obj:1 0 R". A missing key gives an empty
    // object, so the caller's check fails instead of the lookup.
    const ToolResult r = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path});
    const QJsonObject objects = QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("qpdf")].toArray()[1].toObject();
    const QString root = objects[QStringLiteral("trailer")].toObject()[QStringLiteral("value")].toObject()[QStringLiteral("/Root")].toString();
    return objects[QStringLiteral("obj:") + root].toObject()[QStringLiteral("value")].toObject();
}

// The result serves as the original file of a picture. JPEG is lossy, so a picture encoded again
// would not give these same bytes, and picturesKeepTheirEncoding() depends on that.
QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A device that accepts `capacity` bytes and then reports a full disk.
class FullDisk : public QIODevice {
public:
    // Opens itself, because the writer refuses a device that is not open for writing.
    explicit FullDisk(qint64 capacity) : m_left(capacity) { open(QIODevice::WriteOnly); }

protected:
    // Pure virtual in QIODevice, so it has to exist, though a write-only device is not read.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // A block that does not fit is refused whole and the room left is unchanged: with 1000
        // bytes, a block of 600 passes and a following 500 fails with 400 still left. The error
        // string set here has to turn up in the writer's own message.
        if (len > m_left) {
            setErrorString(QStringLiteral("Na zařízení nezbývá místo"));
            return -1;
        }
        m_left -= len;
        return len;
    }

private:
    qint64 m_left;
};

} // namespace

// The tests build a report in memory, call pages().finish() after the last change to its pages,
// write it and let poppler or qpdf read it back, so the writer is judged by other programs. Only
// the failure test writes to a device instead of a file. Data rows of one test reuse the same file
// name, and each write replaces the file of the row before.
class TstPdfDocument : public QObject {
    Q_OBJECT

private slots:
    void infoAndPageSizes();
    void manyPagesReadBackInOrder();
    void outlineOnlyWhenAsked_data();
    void outlineOnlyWhenAsked();
    void viewerPreferencesAsGiven();
    void linksToUrlsAndPages();
    void picturesKeepTheirEncoding();
    void restrictedPermissionsEncrypt_data();
    void restrictedPermissionsEncrypt();
    void failuresGiveCzechMessages_data();
    void failuresGiveCzechMessages();

private:
    // Names are read as Latin-1, so keep them plain ASCII.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

void TstPdfDocument::infoAndPageSizes()
{
    page::PreparedReport report;
    // The first write must prefer the title in the options to this one; the second write, without
    // options, falls back to it.
    report.info().title = QStringLiteral("Název ze šablony");
    fillReport(report, 1);
    page::PreparedPage landscape;
    landscape.size = QSizeF(210.0, 148.0); // A5 landscape
    report.pages().append(std::move(landscape));
    report.pages().finish();

    PdfOptions options;
    options.title = QStringLiteral("Přehled plateb podle měst");
    options.creator = QStringLiteral("stitkar2");
    const QString file = path("info.pdf");
    QCOMPARE(writeFile(report, file, options), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    // Without a page range pdfinfo prints the size of the first page only in its short form; -f
    // and -l make it print one line per page.
    const ToolResult info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                QStringLiteral("-l"), QStringLiteral("2"), file});
    QCOMPARE(info.exitCode, 0);
    // The runs of spaces are pdfinfo's column padding and have to match exactly. Sizes are in
    // points, mm * 72 / 25.4: 210 mm gives 595.276, 297 mm gives 841.89 and 148 mm gives 419.528.
    for (const QString& expected :
         {QStringLiteral("Title:           Přehled plateb podle měst"), QStringLiteral("Author:          Sestava"),
          QStringLiteral("Subject:         Sestava PDF export"), QStringLiteral("Creator:         stitkar2"),
          QStringLiteral("Producer:        Sestava"), QStringLiteral("Pages:           2"),
          QStringLiteral("Page    1 size:  595.276 x 841.89 pts (A4)"),
          QStringLiteral("Page    2 size:  595.276 x 419.528 pts"), QStringLiteral("PDF version:     1.7")})
        QVERIFY2(info.out.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + info.out));
    // Only the presence of the date is checked, since its value changes with each run.
    QVERIFY2(info.out.contains(QStringLiteral("CreationDate:")), qPrintable(info.out));

    // Without a title of its own the export takes the report's.
    QCOMPARE(writeFile(report, file), QString());
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {file}).out.contains(QStringLiteral("Title:           Název ze šablony")));
}

void TstPdfDocument::manyPagesReadBackInOrder()
{
    // More pages than one node of the page tree holds.
    page::PreparedReport report(page::PageStore::Mode::FileCache);
    fillReport(report, 300);
    report.pages().finish();
    const QString file = path("many.pdf");
    QCOMPARE(writeFile(report, file), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {file}).out.contains(QStringLiteral("Pages:           300")));
    // Each page carries its own number, so a page hung in the wrong place of the tree reads back
    // as another one. The sample takes both ends and pages close to 128 and 256.
    for (int page : {1, 128, 129, 257, 300})
        QCOMPARE(pdfText(file, page), QStringLiteral("Stránka číslo %1").arg(page));
}

void TstPdfDocument::outlineOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("outline");
    QTest::newRow("bez záložek") << false;
    QTest::newRow("se záložkami") << true;
}

void TstPdfDocument::outlineOnlyWhenAsked()
{
    QFETCH(bool, outline);
    page::PreparedReport report;
    fillReport(report, 3);
    // The page index counts from 0 and the height is in millimetres from the top. Index 1 is
    // therefore the second page, which qpdf reports as 2 below.
    page::OutlineEntry brno{QStringLiteral("Brno"), 1, 50.0, {}};
    // The child has to be added before brno goes into the outline, because push_back stores a copy
    // and a later child would be lost.
    brno.children.push_back(page::OutlineEntry{QStringLiteral("Černá Pole"), 2, 100.0, {}});
    report.outline().push_back(page::OutlineEntry{QStringLiteral("Ústí nad Labem"), 0, 20.0, {}});
    report.outline().push_back(brno);
    report.pages().finish();

    PdfOptions options;
    options.outline = outline;
    const QString file = path("outline.pdf");
    QCOMPARE(writeFile(report, file, options), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    const ToolResult r = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), file});
    const QJsonArray top = QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("outlines")].toArray();
    // Without the option the catalog must not have the key at all; an empty outline would not do.
    QCOMPARE(catalogOf(file).contains(QStringLiteral("/Outlines")), outline);
    if (!outline) {
        QVERIFY(top.isEmpty());
        // The checks below read entries that do not exist in this row.
        return;
    }
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0][QStringLiteral("title")].toString(), QStringLiteral("Ústí nad Labem"));
    QCOMPARE(top[0][QStringLiteral("destpageposfrom1")].toInt(), 1);
    QCOMPARE(top[1][QStringLiteral("title")].toString(), QStringLiteral("Brno"));
    QCOMPARE(top[1][QStringLiteral("destpageposfrom1")].toInt(), 2);
    const QJsonArray kids = top[1][QStringLiteral("kids")].toArray();
    QCOMPARE(kids.size(), 1);
    QCOMPARE(kids[0][QStringLiteral("title")].toString(), QStringLiteral("Černá Pole"));
    QCOMPARE(kids[0][QStringLiteral("destpageposfrom1")].toInt(), 3);
    // The destination is the entry's height on its page: 100 mm from the top.
    const double top3 = kids[0][QStringLiteral("dest")].toArray()[3].toDouble();
    // The destination array is page, /XYZ, left, top, zoom, so index 3 is the top. PDF measures
    // upwards from the bottom edge: 100 mm is 283.465 pt, and 841.89 - 283.465 = 558.425. The
    // tolerance covers rounding in the file.
    QVERIFY2(std::abs(top3 - (841.89 - 100 * 72 / 25.4)) < 0.01, qPrintable(QString::number(top3)));
}

void TstPdfDocument::viewerPreferencesAsGiven()
{
    page::PreparedReport report;
    fillReport(report, 1);
    report.pages().finish();
    PdfOptions options;
    // Only three options are set. The others keep their defaults, and the checks below expect them
    // written as false.
    options.hideToolbar = true;
    options.fitWindow = true;
    options.printScaling = true;
    const QString file = path("viewer.pdf");
    QCOMPARE(writeFile(report, file, options), QString());
    const QJsonObject prefs = catalogOf(file)[QStringLiteral("/ViewerPreferences")].toObject();
    // The default given to toBool() is the opposite of the expected value in each of these checks,
    // so a key missing from the file fails instead of passing by chance.
    QCOMPARE(prefs[QStringLiteral("/HideToolbar")].toBool(false), true);
    QCOMPARE(prefs[QStringLiteral("/HideMenubar")].toBool(true), false);
    QCOMPARE(prefs[QStringLiteral("/HideWindowUI")].toBool(true), false);
    QCOMPARE(prefs[QStringLiteral("/FitWindow")].toBool(false), true);
    QCOMPARE(prefs[QStringLiteral("/CenterWindow")].toBool(true), false);
    QCOMPARE(prefs[QStringLiteral("/PrintScaling")].toString(), QStringLiteral("/AppDefault"));

    // The same report written with default options, where print scaling has to be turned off
    // explicitly by /None.
    QCOMPARE(writeFile(report, file), QString());
    QCOMPARE(catalogOf(file)[QStringLiteral("/ViewerPreferences")].toObject()[QStringLiteral("/PrintScaling")].toString(),
             QStringLiteral("/None"));
}

void TstPdfDocument::linksToUrlsAndPages()
{
    page::PreparedReport report;
    fillReport(report, 2);
    // The stored page is copied, given its links and put back by replace(), which has to come
    // before finish().
    page::PreparedPage first = *report.pages().page(0);
    page::LinkItem web;
    web.box = QRectF(20, 40, 60, 8);
    // The letters outside ASCII must come out percent-encoded as UTF-8: ě is the bytes C4 9B and
    // is read back as %C4%9B.
    web.url = QStringLiteral("https://example.cz/město?jméno=Dvořák");
    first.items.emplace_back(web);
    page::LinkItem jump;
    jump.box = QRectF(20, 60, 60, 8);
    // Counted from 0, so this leads to the second page and pdfinfo lists it under 2.
    jump.targetPage = 1;
    jump.targetY = 50.0;
    first.items.emplace_back(jump);
    page::LinkItem nowhere = jump; // a damaged target: left out, not a broken file
    // Two pages allow only the indexes 0 and 1.
    nowhere.targetPage = 7;
    first.items.emplace_back(nowhere);
    TextSpec spec;
    spec.text = QStringLiteral("odkaz v textu");
    page::TextItem linked = textItem(report, QRectF(20, 80, 60, 8), spec);
    // A text item can carry a link of its own, without a separate LinkItem.
    linked.url = QStringLiteral("mailto:podpora@example.cz");
    first.items.emplace_back(linked);
    report.pages().replace(0, std::move(first));
    report.pages().finish();

    const QString file = path("links.pdf");
    QCOMPARE(writeFile(report, file), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    const QString urls = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), file}).out;
    QVERIFY2(urls.contains(QStringLiteral("https://example.cz/m%C4%9Bsto?jm%C3%A9no=Dvo%C5%99%C3%A1k")), qPrintable(urls));
    QVERIFY2(urls.contains(QStringLiteral("mailto:podpora@example.cz")), qPrintable(urls));
    const QString dests = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), file}).out;
    // The first line is the table's heading.
    const QStringList rows = dests.split(u'\n', Qt::SkipEmptyParts).mid(1);
    // Only the jump gives a destination. The two URLs have none, and a second row would mean the
    // damaged target was written after all.
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].trimmed().startsWith(QStringLiteral("2 [ XYZ")), qPrintable(dests));
}

void TstPdfDocument::picturesKeepTheirEncoding()
{
    page::PreparedReport report;
    QImage photo(120, 80, QImage::Format_RGB32);
    // The factors keep the colours within a byte: x * 2 reaches 238 and y * 3 reaches 237.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    const QByteArray jpeg = jpegBytes(photo);
    QImage logo(40, 20, QImage::Format_ARGB32);
    // An alpha of 100 is neither clear nor opaque, so the transparency survives only if the file
    // carries a soft mask.
    logo.fill(qRgba(200, 0, 0, 100));
    const page::ImageId jpegId = report.addImage(page::ImageData{photo, jpeg, "jpeg"});
    // Has no encoded bytes beside its pixels, unlike the JPEG, so there is nothing to pass through
    // and pdfimages lists it as a plain image.
    const page::ImageId logoId = report.addImage(page::ImageData{logo, {}, "png"});
    page::PreparedPage page = a4Page();
    // The JPEG is drawn first and last with the logo between, so the list shows whether the second
    // use shares the first one's data. The boxes are 40 mm high and do not overlap.
    for (auto [id, y] : {std::pair{jpegId, 20.0}, std::pair{logoId, 80.0}, std::pair{jpegId, 150.0}}) {
        page::ImageItem item;
        item.image = id;
        item.box = QRectF(20, y, 60, 40);
        page.items.emplace_back(item);
    }
    page::ImageItem missing; // an id the table does not hold draws nothing
    missing.image = 99;
    missing.box = QRectF(100, 20, 30, 30);
    page.items.emplace_back(missing);
    report.pages().append(std::move(page));
    report.pages().finish();

    const QString file = path("pictures.pdf");
    QCOMPARE(writeFile(report, file), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    // Drops the heading and the dashed line under it.
    const QStringList list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                 .out.split(u'\n', Qt::SkipEmptyParts)
                                 .mid(2);
    // The JPEG twice (one object), the logo with its soft mask.
    QCOMPARE(list.size(), 4);
    // The columns start with page, number, type, width, height, colour, components, bits and
    // encoding. simplified() squeezes the padding to single spaces, so column widths do not
    // matter.
    QVERIFY2(list[0].simplified().startsWith(QStringLiteral("1 0 image 120 80 rgb 3 8 jpeg")), qPrintable(list[0]));
    QVERIFY2(list[1].simplified().startsWith(QStringLiteral("1 1 image 40 20 rgb 3 8 image")), qPrintable(list[1]));
    QVERIFY2(list[2].simplified().startsWith(QStringLiteral("1 2 smask 40 20 gray 1 8 image")), qPrintable(list[2]));
    // Field 10, counted from 0, is the object number. Equal numbers mean that both uses point to
    // one embedded picture.
    QCOMPARE(list[3].simplified().section(u' ', 10, 10), list[0].simplified().section(u' ', 10, 10));

    // Passed through: the embedded stream is the file, byte for byte.
    const QString prefix = m_dir.filePath(QStringLiteral("extracted"));
    // With -j pdfimages saves a JPEG stream as it stands instead of decoding it, which makes the
    // comparison of bytes below possible.
    QCOMPARE(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), QStringLiteral("-f"), QStringLiteral("1"),
                                                  QStringLiteral("-l"), QStringLiteral("1"), file, prefix})
                 .exitCode,
             0);
    // pdfimages numbers its files from 000 in the order of the list, and the JPEG is first.
    QFile extracted(prefix + QStringLiteral("-000.jpg"));
    QVERIFY(extracted.open(QIODevice::ReadOnly));
    QCOMPARE(extracted.readAll(), jpeg);
}

// Each row takes away one right. The flags text also shows that the rights not named in the
// options stay granted.
void TstPdfDocument::restrictedPermissionsEncrypt_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("flags");
    QTest::newRow("tisk zakázán") << false << true << QStringLiteral("print:no copy:yes change:yes addNotes:yes");
    QTest::newRow("kopírování zakázáno") << true << false << QStringLiteral("print:yes copy:no change:yes addNotes:yes");
}

void TstPdfDocument::restrictedPermissionsEncrypt()
{
    QFETCH(bool, print);
    QFETCH(bool, copy);
    QFETCH(QString, flags);
    page::PreparedReport report;
    fillReport(report, 1);
    // The bookmark adds a text string outside the page streams and the document info, so the test
    // covers encryption there too.
    report.outline().push_back(page::OutlineEntry{QStringLiteral("Záložka"), 0, 0.0, {}});
    report.pages().finish();
    PdfOptions options;
    // Denying a single right is enough to have the file encrypted; no password is set here.
    options.permissions.print = print;
    options.permissions.copy = copy;
    options.outline = true;
    const QString file = path("restricted.pdf");
    QCOMPARE(writeFile(report, file, options), QString());
    PDF_VERIFY_QPDF_CHECK(file);
    const QString info = runTool(QStringLiteral("pdfinfo"), {file}).out;
    QVERIFY2(info.contains(QStringLiteral("Encrypted:       yes (") + flags + QStringLiteral(" algorithm:AES-256)")),
             qPrintable(info));
    // Strings and streams are encrypted and still read back with the empty
    // user password (pdftotext does not enforce the copy flag).
    QVERIFY2(info.contains(QStringLiteral("Subject:         Sestava PDF export")), qPrintable(info));
    QCOMPARE(pdfText(file), QStringLiteral("Stránka číslo 1"));
    // qpdf decrypts the title by itself. A string encrypted with the wrong key would come out as
    // other text.
    const ToolResult r = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), file});
    QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("outlines")].toArray()[0]
                 [QStringLiteral("title")].toString(),
             QStringLiteral("Záložka"));
}

void TstPdfDocument::failuresGiveCzechMessages_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<qint64>("capacity"); // -1: a read-only device
    QTest::addColumn<int>("cancelAfter"); // 0: never
    QTest::addColumn<QString>("message");
    QTest::newRow("zařízení jen pro čtení") << 2 << qint64(-1) << 0 << QStringLiteral("není otevřen pro zápis");
    // Forty pages need far more than 1000 bytes, so the device fails partway through the writing.
    QTest::newRow("plný disk") << 40 << qint64(1000) << 0 << QStringLiteral("Zápis PDF selhal (Na zařízení nezbývá místo)");
    // 1 << 30 bytes, one GiB, is room that five pages cannot fill, so only the cancel can stop
    // this row.
    QTest::newRow("zrušeno") << 5 << qint64(1 << 30) << 2 << QStringLiteral("Export do PDF byl zrušen.");
    // A report without pages is an error with its own message, not an empty PDF.
    QTest::newRow("žádná stránka") << 0 << qint64(1 << 30) << 0 << QStringLiteral("Sestava nemá žádnou stránku");
}

void TstPdfDocument::failuresGiveCzechMessages()
{
    QFETCH(int, pages);
    QFETCH(qint64, capacity);
    QFETCH(int, cancelAfter);
    QFETCH(QString, message);
    page::PreparedReport report;
    fillReport(report, pages);
    report.pages().finish();

    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // Built in every row, but left unused when the capacity is -1.
    FullDisk disk(capacity);
    // QBuffer and FullDisk are unrelated apart from their base, so one side has to be cast to
    // QIODevice for the conditional to have a common type.
    QIODevice& device = capacity < 0 ? static_cast<QIODevice&>(readOnly) : disk;
    int seen = 0, seenTotal = 0;
    QString error;
    // The callback returns false once page reaches cancelAfter. With 2 of 5 pages, page 1
    // continues and page 2 stops, which leaves seen at 2 and seenTotal at 5.
    const bool ok = writePdf(report, device, PdfOptions{}, &error, [&](int page, int total) {
        seen = page;
        seenTotal = total;
        return cancelAfter == 0 || page < cancelAfter;
    });
    QVERIFY(!ok);
    QVERIFY2(error.contains(message), qPrintable(error));
    // Page and total are checked only for the cancelled row; the other rows never ask the callback
    // to stop.
    if (cancelAfter) {
        QCOMPARE(seen, cancelAfter);
        QCOMPARE(seenTotal, pages);
    }
}

QTEST_MAIN(TstPdfDocument)
#include "tst_pdf_document.moc"
