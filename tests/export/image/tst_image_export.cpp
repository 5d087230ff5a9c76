// JPEG, BMP and GIF: what a real decoder reads back equals the page painter's
// picture of the same page.

#include "export/image/gif_encoder.h"
#include "export/registry/export_registry.h"
#include "page_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace sestava::imagetest;

class TestImageExport : public QObject {
    Q_OBJECT
private slots:
    void pagesMatchThePainter_data();
    void pagesMatchThePainter();
    void tallImageStacksThePages();
    void gifKeepsPaperWhiteAndInkBlack();
    void cancelLeavesNothing();
    void tooLargeAnImageIsRefused();
};

void TestImageExport::pagesMatchThePainter_data()
{
    // BMP stores pixels without loss, so nothing may differ. JPEG compression and the 256 colours
    // of GIF each change pixels a little, and their limits allow for that.
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("tolerance"); // mean difference per channel
    QTest::newRow("jpeg") << QStringLiteral("jpeg") << 3.0;
    QTest::newRow("bmp") << QStringLiteral("bmp") << 0.0;
    QTest::newRow("gif") << QStringLiteral("gif") << 6.0;
}

void TestImageExport::pagesMatchThePainter()
{
    QFETCH(QString, format);
    QFETCH(double, tolerance);
    const auto report = twoPages();
    const exporting::Exporter* exporter = exporting::findExporter(format);
    QVERIFY(exporter);
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("strany.") + exporter->suffix());
    // The resolution must be the same 120 dpi in the export, the expected size and the painted
    // page below.
    const QString error = exportTo(*exporter, *report, {{QStringLiteral("Resolution"), 120}}, main);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!QFile::exists(main)); // one file per page, none under the main name
    for (int i = 0; i < 2; ++i) {
        // File names count pages from 1, the report from 0.
        const QString path = exporting::pageFileName(main, i + 1);
        const QImage read(path);
        QVERIFY2(!read.isNull(), qPrintable(path));
        const auto page = report->pages().page(i);
        QCOMPARE(read.size(), QSize(pixels(page->size.width(), 120), pixels(page->size.height(), 120)));
        // Images of unequal size give 255, far above each tolerance, so they fail here as well.
        const double difference = meanDifference(read, render::renderPageImage(*page, *report, 120));
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    }
    // Rules out further files left beside the two pages.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestImageExport::tallImageStacksThePages()
{
    const auto report = twoPages();
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("vse.bmp"));
    // BMP because it is lossless: the stacked parts can be required to match the painted pages
    // exactly.
    const QString error = exportTo(*exporting::findExporter(QStringLiteral("bmp")), *report,
                                   {{QStringLiteral("Resolution"), 100}, {QStringLiteral("SeparateFiles"), false}},
                                   main);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage tall(main);
    const QImage first = render::renderPageImage(*report->pages().page(0), *report, 100);
    const QImage second = render::renderPageImage(*report->pages().page(1), *report, 100);
    // At 100 dpi the pages are 315 × 197 and 197 × 315 pixels, so the stack is as wide as the
    // wider one and 197 + 315 = 512 high.
    QCOMPARE(tall.size(), QSize(std::max(first.width(), second.width()), first.height() + second.height()));
    QCOMPARE(meanDifference(tall.copy(0, 0, first.width(), first.height()), first), 0.0);
    // The second page starts right under the first, at row 197, and at the left edge.
    QCOMPARE(meanDifference(tall.copy(0, first.height(), second.width(), second.height()), second), 0.0);
    // Beside the narrower page the picture stays white paper.
    QCOMPARE(tall.pixel(tall.width() - 1, tall.height() - 1), qRgb(255, 255, 255));
}

void TestImageExport::gifKeepsPaperWhiteAndInkBlack()
{
    // The index found for each of these colours must lead back to the very same colour, so they
    // are palette entries and not approximations.
    for (const QRgb exact : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(102, 102, 102)})
        QCOMPARE(exporting::gifPalette()[std::size_t(exporting::gifPaletteIndex(exact))], exact);
    QCOMPARE(exporting::gifPalette().size(), std::size_t(256));

    const auto report = twoPages();
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("s.gif"));
    QVERIFY(exportTo(*exporting::findExporter(QStringLiteral("gif")), *report, {{QStringLiteral("Resolution"), 100}},
                     main)
                .isEmpty());
    // The pages go to separate files by default, so the first one is read under its page name.
    const QImage read(exporting::pageFileName(main, 1));
    const double dotsPerMm = 100 / 25.4;
    // With 3.937 dots per millimetre this is pixel (7, 7), in the margin before the frame begins
    // at 5 mm. The next point, (59, 39), is the middle of the black frame, which spans 5 to 25 mm
    // across and 5 to 15 mm down.
    QCOMPARE(read.pixel(int(2 * dotsPerMm), int(2 * dotsPerMm)), qRgb(255, 255, 255));
    QCOMPARE(read.pixel(int(15 * dotsPerMm), int(10 * dotsPerMm)), qRgb(0, 0, 0));
}

void TestImageExport::cancelLeavesNothing()
{
    const auto report = twoPages();
    QTemporaryDir dir;
    for (const QString& format : {QStringLiteral("jpeg"), QStringLiteral("tiff")}) {
        const exporting::Exporter* exporter = exporting::findExporter(format);
        QVERIFY(exporter);
        // The callback refuses page 2, the last one, so the export stops when part of the work may
        // already be done.
        const QString error = exportTo(*exporter, *report, {}, dir.filePath(QStringLiteral("x.") + exporter->suffix()),
                                       [](int page, int) { return page < 2; });
        // exportTo() returns this text when write() fails without an error, so it also shows that
        // cancelling is not reported as a fault.
        QCOMPARE(error, QStringLiteral("(zrušeno)"));
        QVERIFY2(QDir(dir.path()).isEmpty(), qPrintable(QDir(dir.path()).entryList().join(u' ')));
    }
}

void TestImageExport::tooLargeAnImageIsRefused()
{
    auto report = std::make_unique<page::PreparedReport>();
    for (int i = 0; i < 3; ++i) {
        // Blank pages are enough, since only their size matters. At 1200 dpi each is 9922 × 14032
        // pixels, so three stacked make 42096 rows, about 418 million pixels.
        page::PreparedPage page;
        page.size = QSizeF(210, 297);
        report->pages().append(page);
    }
    report->pages().finish();
    QTemporaryDir dir;
    const QString error = exportTo(*exporting::findExporter(QStringLiteral("jpeg")), *report,
                                   {{QStringLiteral("Resolution"), 1200}, {QStringLiteral("SeparateFiles"), false}},
                                   dir.filePath(QStringLiteral("x.jpg")));
    // The message has to name the option that led to the single huge image, so that the user knows
    // what to change.
    QVERIFY2(error.contains(QStringLiteral("SeparateFiles")), qPrintable(error));
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestImageExport)
#include "tst_image_export.moc"
