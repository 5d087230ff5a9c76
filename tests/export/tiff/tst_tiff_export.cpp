// TIFF read back by libtiff's own tools and by ImageMagick: pages, size,
// resolution, compression, and the picture the page painter draws.

#include "export/registry/export_registry.h"
#include "../image/page_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace sestava::imagetest;

namespace {

// Gives back the program's standard output. If it does not start, crashes or takes over 60
// seconds, the result is a Czech message naming the program and exitCode becomes -1. The caller
// therefore tests the code first and can print the result either way.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started, so a missing tool ends
    // up in this branch too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        if (exitCode)
            *exitCode = -1;
        return program + QStringLiteral(" neběží: nainstalujte ho (scripts/install-deps).");
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestTiffExport : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
};

void TestTiffExport::modes_data()
{
    QTest::addColumn<QString>("colorMode");
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QString>("scheme");     // as tiffinfo names it
    QTest::addColumn<QString>("photometric"); // as tiffinfo names it
    QTest::addColumn<double>("tolerance");   // mean difference from the painter's page
    // The test compares with <=, so 0.0 asks for a picture identical to the painter's page.
    QTest::newRow("colour, LZW") << "Color" << "LZW" << "LZW" << "RGB color" << 0.0;
    QTest::newRow("colour, Deflate") << "Color" << "Deflate" << "AdobeDeflate" << "RGB color" << 0.0;
    QTest::newRow("grey") << "Gray" << "LZW" << "LZW" << "min-is-black" << 15.0;
    // LZW is asked for but Group 4 expected: in black and white the scheme does not follow the
    // Compression option.
    QTest::newRow("fax") << "BlackWhite" << "LZW" << "CCITT Group 4" << "min-is-white" << 25.0;
}

void TestTiffExport::modes()
{
    QFETCH(QString, colorMode);
    QFETCH(QString, compression);
    QFETCH(QString, scheme);
    QFETCH(QString, photometric);
    QFETCH(double, tolerance);
    const auto report = twoPages();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strany.tif"));
    const QString error = exportTo(*exporting::findExporter(QStringLiteral("tiff")), *report,
                                   {{QStringLiteral("ColorMode"), colorMode},
                                    {QStringLiteral("Compression"), compression},
                                    {QStringLiteral("Resolution"), 150}},
                                   path);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    int code = 0;
    const QString info = run(QStringLiteral("tiffinfo"), {path}, &code);
    QVERIFY2(code == 0, qPrintable(info));
    // tiffinfo prints a block of tags for each page, so both pages must show the value: 2, not
    // merely at least 1.
    QCOMPARE(info.count(QStringLiteral("Compression Scheme: ") + scheme), 2);
    QCOMPARE(info.count(QStringLiteral("Photometric Interpretation: ") + photometric), 2);
    QCOMPARE(info.count(QStringLiteral("Resolution: 150, 150 pixels/inch")), 2);
    for (int i = 0; i < 2; ++i) {
        const auto page = report->pages().page(i);
        const int width = pixels(page->size.width(), 150);
        const int height = pixels(page->size.height(), 150);
        // The size in pixels follows from the page's own size at 150 dpi, the resolution asked for
        // in the export.
        QVERIFY2(info.contains(QStringLiteral("Image Width: %1 Image Length: %2").arg(width).arg(height)),
                 qPrintable(info));
        const QString png = dir.filePath(QStringLiteral("strana%1.png").arg(i));
        // "[0]" or "[1]" after the path makes ImageMagick take that one page, counted from zero.
        // PNG is lossless, so the file in between adds no difference of its own.
        const QString converted = run(QStringLiteral("convert"), {path + QStringLiteral("[%1]").arg(i), png}, &code);
        QVERIFY2(code == 0, qPrintable(converted));
        // The reference is painted without a colour mode, which is why the grey and fax rows need
        // a tolerance.
        const double difference = meanDifference(QImage(png), render::renderPageImage(*page, *report, 150));
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    }
}

QTEST_MAIN(TestTiffExport)
#include "tst_tiff_export.moc"
