#include "sample_pages.h"

#include "page/page_dump.h"
#include "page/prepared_report_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava::page;

namespace {

// A report whose pages use fonts 0..2 and pictures 0..3, as samplePage does.
std::unique_ptr<PreparedReport> sampleReport(int pages)
{
    auto report = std::make_unique<PreparedReport>();
    report->info().title = QStringLiteral("Přehled plateb");
    report->info().author = QStringLiteral("Účtárna");
    for (int f = 0; f < 3; ++f)
        report->fontId(FontKey{QStringLiteral("Liberation Sans"), 9.0 + f, f == 1, f == 2});
    for (int i = 0; i < 4; ++i) {
        QImage picture(8 + i, 6, QImage::Format_RGB32);
        picture.fill(qRgb(40 * i, 100, 200));
        ImageData data;
        data.image = picture;
        if (i == 0) { // a JPEG keeps its bytes for pass-through
            QBuffer buffer(&data.source);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPEG");
            data.format = "jpeg";
        }
        report->addImage(std::move(data));
    }
    for (int i = 0; i < pages; ++i)
        report->pages().append(testing::samplePage(i));
    report->outline().push_back({QStringLiteral("Praha"), 0, 12.0, {{QStringLiteral("Novák"), 1, 30.0, {}}}});
    report->pages().finish();
    return report;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestPreparedReportFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEverything();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void missingFileNamesIt();
    void readsVersion1Files();
    void savedIntoDevicesAndLinks_data();
    void savedIntoDevicesAndLinks();
};

void TestPreparedReportFile::roundTripKeepsEverything()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sestava.pripravena"));
    auto report = sampleReport(5);
    QString error;
    QVERIFY2(savePreparedReport(*report, path, &error), qPrintable(error));

    auto loaded = loadPreparedReport(path, &error);
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(dumpPreparedReport(*loaded), dumpPreparedReport(*report));
    QCOMPARE(loaded->info().title, QStringLiteral("Přehled plateb"));
    QCOMPARE(loaded->fontCount(), std::size_t(3));
    QCOMPARE(loaded->font(2).italic, true);
    QCOMPARE(loaded->imageCount(), std::size_t(4));
    QCOMPARE(loaded->image(0).format, QByteArray("jpeg"));
    QVERIFY(!loaded->image(0).source.isEmpty());
    QCOMPARE(loaded->image(3).image.size(), QSize(11, 6));
    QCOMPARE(loaded->outline().size(), std::size_t(1));
    QCOMPARE(loaded->outline()[0].children[0].title, QStringLiteral("Novák"));
    QCOMPARE(loaded->outline()[0].children[0].page, 1);
    for (int i = 0; i < 5; ++i)
        QVERIFY(*loaded->pages().page(i) == *report->pages().page(i));
    QVERIFY(loaded->pages().finished());
}

void TestPreparedReportFile::damagedFilesAreRefused_data()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dobra.pripravena"));
    QString error;
    QVERIFY(savePreparedReport(*sampleReport(3), path, &error));
    const QByteArray good = fileBytes(path);

    // A report whose page names a font the file does not have.
    auto badFont = sampleReport(1);
    auto fewFonts = std::make_unique<PreparedReport>();
    fewFonts->fontId(FontKey{QStringLiteral("Liberation Sans"), 9.0, false, false});
    for (int i = 0; i < 4; ++i)
        fewFonts->addImage(badFont->image(ImageId(i)));
    fewFonts->pages().append(testing::samplePage(0)); // its runs use fonts 1 and 2
    fewFonts->pages().finish();
    const QString badFontPath = dir.filePath(QStringLiteral("pismo.pripravena"));
    QVERIFY(savePreparedReport(*fewFonts, badFontPath, &error));

    QByteArray newer = good;
    newer[8] = char(99);
    QByteArray hugeBlock = good;
    hugeBlock[10] = char(0xff), hugeBlock[11] = char(0xff), hugeBlock[12] = char(0xff), hugeBlock[13] = char(0x7f);

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("poškozený");
    QTest::newRow("other file") << QByteArray("%PDF-1.7\n...") << QStringLiteral("poškozený");
    QTest::newRow("newer version") << newer << QStringLiteral("novější verze");
    QTest::newRow("truncated in the header") << good.left(30) << QStringLiteral("hlavička");
    QTest::newRow("truncated in a page") << good.left(good.size() - 20) << QStringLiteral("stránka 3");
    QTest::newRow("block longer than the file") << hugeBlock << QStringLiteral("poškozený");
    QTest::newRow("unknown font") << fileBytes(badFontPath) << QStringLiteral("stránka 1");
    QTest::newRow("trailing bytes") << good + QByteArray("xyz") << QStringLiteral("za poslední stránkou");
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5a);
    QTest::newRow("flipped byte") << flipped << QStringLiteral("poškozený");
}

void TestPreparedReportFile::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spatna.pripravena"));
    writeBytes(path, bytes);
    QString error;
    auto loaded = loadPreparedReport(path, &error);
    // A flipped byte inside text may still decode; then it must be a whole, usable report.
    if (loaded && QByteArray(QTest::currentDataTag()) == "flipped byte") {
        QVERIFY(!dumpPreparedReport(*loaded).isEmpty());
        return;
    }
    QVERIFY(!loaded);
    QVERIFY2(error.contains(says), qPrintable(error));
    QVERIFY(error.contains(path));
}

// A file saved before pages carried band roles and values still loads.
void TestPreparedReportFile::readsVersion1Files()
{
    const auto [pageBytes, expected] = testing::version1Page();
    QByteArray header;
    {
        detail::ByteWriter h(header);
        h.string(QStringLiteral("Stará sestava"));
        for (int i = 0; i < 3; ++i)
            h.string({}); // author, subject, description
        h.string(QStringLiteral("2024-03-05T10:00:00.000"));
        h.varint(1); // pages
        h.varint(1); // fonts
        h.string(QStringLiteral("Liberation Sans"));
        h.f64(10.0);
        h.u8(0);
        h.u8(0);
        h.varint(0); // pictures
        h.varint(0); // outline
    }
    QByteArray file("SESTPRIP");
    const std::uint16_t version = 1;
    file.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const QByteArray& block : {header, pageBytes}) {
        const auto size = std::uint32_t(block.size());
        file.append(reinterpret_cast<const char*>(&size), sizeof size);
        file.append(block);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stara.pripravena"));
    writeBytes(path, file);
    QString error;
    const auto loaded = loadPreparedReport(path, &error);
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(loaded->info().title, QStringLiteral("Stará sestava"));
    QCOMPARE(loaded->pages().count(), 1);
    QVERIFY(*loaded->pages().page(0) == expected);
}

void TestPreparedReportFile::missingFileNamesIt()
{
    QString error;
    QVERIFY(!loadPreparedReport(QStringLiteral("/nonexistent/x.pripravena"), &error));
    QVERIFY(error.contains(QStringLiteral("/nonexistent/x.pripravena")));
}


void TestPreparedReportFile::savedIntoDevicesAndLinks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saved");
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null") << true;
    QTest::newRow("/dev/full") << QStringLiteral("/dev/full") << false;
    QTest::newRow("symlink") << QStringLiteral("link") << true;
}

// A device is written into and stays a device; a full one says so; a link stays a link.
void TestPreparedReportFile::savedIntoDevicesAndLinks()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QString path = target;
    if (target == u"link") {
        path = dir.filePath(QStringLiteral("odkaz.pripravena"));
        QVERIFY(QFile::link(QStringLiteral("skutecna.pripravena"), path));
    }
    QString error;
    QCOMPARE(savePreparedReport(*sampleReport(3), path, &error), saved);
    if (target == u"link") {
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(loadPreparedReport(dir.filePath(QStringLiteral("skutecna.pripravena")), &error));
    } else {
        QVERIFY(!QFileInfo(target).isFile());
        if (!saved)
            QVERIFY2(error.contains(QStringLiteral("není místo")), qPrintable(error));
    }
}

QTEST_MAIN(TestPreparedReportFile)
#include "tst_prepared_report_file.moc"
