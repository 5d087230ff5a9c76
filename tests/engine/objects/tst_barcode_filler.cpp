// The barcode object: every symbology drawn through the real page painter
// and read back by a barcode reader, data a symbology cannot encode reported
// and printed as an error mark, and the PDF holding paths, not a picture.

#include "object_fixture.h"

#include "export/pdf/pdf_writer.h"
#include "objects/barcode_object.h"
#include "page/page_dump.h"
#include "render/page_painter.h"

// The reader's text as UTF-8 (its older wide-string form is going away).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using test::itemsOf;
using S = BarcodeObject::Symbology;

// Test table cells are stored as QVariant; this registers the enum so that addColumn and QFETCH
// can carry it.
Q_DECLARE_METATYPE(S)

namespace {

// The name is the one invalidDataIsReported expects in the diagnostic. Starting at 10, 10 leaves
// room for the 5 mm that rendered() adds: the widest box, 90 mm for ITF-14, ends at 100 and its
// margin at 105, inside the 120 mm page. A box turned to 60 mm high ends at 75 with its margin,
// inside the 100 mm height.
std::unique_ptr<BarcodeObject> barcode(S symbology, const QString& data, double width = 60, double height = 25)
{
    auto b = std::make_unique<BarcodeObject>();
    b->setName(QStringLiteral("Kod"));
    b->symbology = symbology;
    b->data = data;
    b->left = 10;
    b->top = 10;
    b->width = width;
    b->height = height;
    return b;
}

// The object's output on a page of its own (band and page coincide).
page::PreparedPage pageOf(const ObjectOutput& out)
{
    page::PreparedPage page;
    page.size = QSizeF(120, 100);
    page.items = out.items;
    return page;
}

// The object's box with 5 mm around it, at 300 dpi: the reader looks for
// codes of the size it expects in the picture.
QImage rendered(const ObjectOutput& out, const page::PreparedReport& prepared)
{
    // Pixels per millimetre, about 11.81. A box of 60 by 25 mm at 10, 10 grows to 70 by 35 mm at
    // 5, 5, so the copy starts near pixel 59, 59 and measures about 827 by 413. The margin is
    // blank paper that lets the reader tell where the bars begin even when the code reaches the
    // edge of its box.
    const double dpmm = 300 / 25.4;
    const QRectF area = out.box.adjusted(-5, -5, 5, 5);
    return render::renderPageImage(pageOf(out), prepared, 300)
        .copy(QRectF(area.topLeft() * dpmm, area.size() * dpmm).toRect());
}

// All three strings stay empty when nothing could be read, so a comparison with the expected text
// fails in the ordinary way.
struct Decoded {
    QString text;
    QString format;
    QString level; // error correction, for the 2D codes that have one
};

// Takes only pictures with one byte of brightness per pixel; decode() converts to that format
// first.
Decoded readCode(const QImage& gray)
{
    // The view does not copy the pixels, so the picture must outlive the reading. The row length
    // is passed separately because QImage pads each row to a multiple of four bytes: a row of 827
    // pixels takes 828 bytes, and without the real length each row would be read one byte further
    // off.
    ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                          int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    return {QString::fromStdString(result.text()), QString::fromStdString(ZXing::ToString(result.format())),
            QString::fromStdString(result.ecLevel())};
}

// The reader's Interleaved 2 of 5 detector misses some sub-pixel phases of
// the bars; a second look at two thirds of the size reads them. What it
// reads must still be the data.
Decoded decode(const QImage& rendered)
{
    const QImage gray = rendered.convertToFormat(QImage::Format_Grayscale8);
    const Decoded first = readCode(gray);
    // The smaller copy is tried only when the first look found no text. A wrong text from the
    // first look is returned as it is, so the second look cannot hide a badly drawn code.
    if (!first.text.isEmpty())
        return first;
    // The width is cut in whole pixels, 827 to 551, and the height follows in proportion. If this
    // look fails too, the empty result goes to the caller, whose comparison then fails.
    return readCode(gray.scaledToWidth(gray.width() * 2 / 3, Qt::SmoothTransformation));
}

// Returns what the program wrote to its standard output, after waiting at most 60 seconds. A
// program that cannot be started gives an empty string, so the checks in pdfHoldsPathsAndText that
// look for header lines or text fail when the PDF tools are not installed.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test makes its own ObjectFixture, so the diagnostics counted in one test, or in one row of
// a table, never include those of another.
class TstBarcodeFiller : public QObject {
    Q_OBJECT
private slots:
    // The expected text differs from the data where the symbology completes the number or where
    // some characters only steer the encoding. All boxes are 60 mm long except the one for ITF-14,
    // and each row also names the format the reader must recognise, so a code drawn in a wrong but
    // readable symbology fails.
    void decodesToItsData_data()
    {
        QTest::addColumn<S>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<double>("moduleWidth");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("width"); // of the box, before turning
        QTest::newRow("Code 128") << S::Code128 << QStringLiteral("Sestava-2024 abc") << 0 << 0.0
                                  << QStringLiteral("Sestava-2024 abc") << QStringLiteral("Code128") << 60.0;
        QTest::newRow("Code 128, numbers") << S::Code128 << QStringLiteral("1234567890") << 0 << 0.0
                                           << QStringLiteral("1234567890") << QStringLiteral("Code128") << 60.0;
        // The parentheses only mark the application identifiers 01 and 10; they are not encoded,
        // so the reader's text has none. The reader sees GS1-128 as Code 128, hence the format.
        QTest::newRow("GS1-128") << S::Gs1_128 << QStringLiteral("(01)09501101530003(10)ABC1") << 0 << 0.0
                                 << QStringLiteral("010950110153000310ABC1") << QStringLiteral("Code128") << 60.0;
        // The check digit is added: with weights 1 and 3 in turn the twelve digits sum to 83, and
        // 7 brings that to 90. The next row gives all thirteen digits and must produce the same
        // code.
        QTest::newRow("EAN-13") << S::Ean13 << QStringLiteral("590123412345") << 0 << 0.0
                                << QStringLiteral("5901234123457") << QStringLiteral("EAN-13") << 60.0;
        QTest::newRow("EAN-13 with check digit") << S::Ean13 << QStringLiteral("5901234123457") << 0 << 0.0
                                                 << QStringLiteral("5901234123457") << QStringLiteral("EAN-13") << 60.0;
        QTest::newRow("EAN-8") << S::Ean8 << QStringLiteral("9638507") << 0 << 0.0 << QStringLiteral("96385074")
                               << QStringLiteral("EAN-8") << 60.0;
        QTest::newRow("UPC-A") << S::UpcA << QStringLiteral("03600029145") << 0 << 0.0
                               << QStringLiteral("036000291452") << QStringLiteral("UPC-A") << 60.0;
        // The check digit of UPC-E comes from the number it abbreviates. 0123456 stands for
        // 01234500006; with weights 3 and 1 that is 36 + 9 = 45, so 5 is added.
        QTest::newRow("UPC-E") << S::UpcE << QStringLiteral("0123456") << 0 << 0.0 << QStringLiteral("01234565")
                               << QStringLiteral("UPC-E") << 60.0;
        QTest::newRow("Code 39") << S::Code39 << QStringLiteral("SESTAVA-39") << 0 << 0.0
                                 << QStringLiteral("SESTAVA-39") << QStringLiteral("Code39") << 60.0;
        QTest::newRow("Code 93") << S::Code93 << QStringLiteral("CODE93 TEST") << 0 << 0.0
                                 << QStringLiteral("CODE93 TEST") << QStringLiteral("Code93") << 60.0;
        QTest::newRow("ITF-14") << S::Itf14 << QStringLiteral("1540014128876") << 0 << 0.0
                                << QStringLiteral("15400141288763") << QStringLiteral("ITF") << 90.0;
        QTest::newRow("Interleaved 2 of 5") << S::Interleaved2of5 << QStringLiteral("12345678") << 0 << 0.0
                                            << QStringLiteral("12345678") << QStringLiteral("ITF") << 60.0;
        // A and B are the start and stop characters. They have to be in the data, but the reader
        // leaves them out of its text.
        QTest::newRow("Codabar") << S::Codabar << QStringLiteral("A40156B") << 0 << 0.0
                                 << QStringLiteral("40156") << QStringLiteral("Codabar") << 60.0;
        // Letters outside ASCII check the whole way of the text: its encoding in the symbol, the
        // reader's UTF-8 output and the conversion back to QString.
        QTest::newRow("QR Code") << S::QrCode << QStringLiteral("Příliš žluťoučký kůň") << 0 << 0.0
                                 << QStringLiteral("Příliš žluťoučký kůň") << QStringLiteral("QRCode") << 60.0;
        QTest::newRow("Data Matrix") << S::DataMatrix << QStringLiteral("DM 12345 sestava") << 0 << 0.0
                                     << QStringLiteral("DM 12345 sestava") << QStringLiteral("DataMatrix") << 60.0;
        QTest::newRow("PDF417") << S::Pdf417 << QStringLiteral("PDF417 zkouska 42") << 0 << 0.0
                                << QStringLiteral("PDF417 zkouska 42") << QStringLiteral("PDF417") << 60.0;
        QTest::newRow("Aztec") << S::Aztec << QStringLiteral("Aztec 2026") << 0 << 0.0
                               << QStringLiteral("Aztec 2026") << QStringLiteral("Aztec") << 60.0;
        // The thirteen digits are completed by the check digit 3, giving the same article number
        // as in the GS1-128 row.
        QTest::newRow("DataBar") << S::DataBar << QStringLiteral("0950110153000") << 0 << 0.0
                                 << QStringLiteral("09501101530003") << QStringLiteral("DataBar") << 60.0;
        QTest::newRow("Code 128 turned 90") << S::Code128 << QStringLiteral("OTOCENO") << 90 << 0.0
                                            << QStringLiteral("OTOCENO") << QStringLiteral("Code128") << 60.0;
        QTest::newRow("QR Code turned 270") << S::QrCode << QStringLiteral("otoceny QR") << 270 << 0.0
                                            << QStringLiteral("otoceny QR") << QStringLiteral("QRCode") << 60.0;
        // Five letters take 90 modules with the start, check and stop symbols (7 * 11 + 13), so
        // the bars are 29.7 mm long at 0.33 mm and fit the box easily.
        QTest::newRow("Code 128, module 0.33 mm") << S::Code128 << QStringLiteral("MODUL") << 0 << 0.33
                                                  << QStringLiteral("MODUL") << QStringLiteral("Code128") << 60.0;
    }
    void decodesToItsData()
    {
        QFETCH(S, symbology);
        QFETCH(QString, data);
        QFETCH(int, rotation);
        QFETCH(double, moduleWidth);
        QFETCH(QString, expected);
        QFETCH(QString, format);
        QFETCH(double, width);
        test::ObjectFixture fx;
        // The box is given as it lies on the page. At 90 and 270 degrees the remainder by 180 is
        // not zero and the sides are swapped, so a turned code gets a box of 25 by 60 mm and still
        // has 60 mm along its bars.
        auto b = barcode(symbology, data, rotation % 180 ? 25 : width, rotation % 180 ? width : 25);
        b->rotation = rotation;
        b->moduleWidth = moduleWidth;
        const ObjectOutput out = fx.fill(*b);
        // Checked before decoding, so that data the filler refused fails with the filler's own
        // message and not with an empty decoded text.
        QVERIFY2(fx.diagnostics.isEmpty(), qPrintable(fx.diagnostics.toString()));
        QVERIFY(itemsOf<page::ImageItem>(out).empty());
        QVERIFY(!itemsOf<page::PathItem>(out).empty());
        const Decoded decoded = decode(rendered(out, fx.prepared));
        QCOMPARE(decoded.text, expected);
        QCOMPARE(decoded.format, format);
    }

    // The settings reach the code: an added check character, the level of
    // error correction, the quiet zones.
    void settingsChangeTheCode()
    {
        test::ObjectFixture fx;
        auto b = barcode(S::Code39, QStringLiteral("SESTAVA"));
        // The reader treats the check character as ordinary data and returns it at the end of the
        // text, which is how the test can see it.
        b->checkDigit = true;
        // Mod 43 of S E S T A V A (28 14 28 29 10 31 10) is 150 % 43 = 21: L.
        QCOMPARE(decode(rendered(fx.fill(*b), fx.prepared)).text, QStringLiteral("SESTAVAL"));

        auto qr = barcode(S::QrCode, QStringLiteral("úroveň"), 30, 30);
        // L and H are the lowest and the highest of the four QR levels. The reader takes the level
        // from the symbol itself, so the test does not depend on how many modules the code has.
        for (const auto& [level, letter] : {std::pair{BarcodeObject::ErrorCorrection::Low, "L"},
                                            std::pair{BarcodeObject::ErrorCorrection::High, "H"}}) {
            qr->errorCorrection = level;
            QCOMPARE(decode(rendered(fx.fill(*qr), fx.prepared)).level, QString::fromLatin1(letter));
        }

        auto code = barcode(S::Code128, QStringLiteral("ZONA"));
        // The output is a temporary that lives to the end of this statement, so the width must be
        // taken here; a pointer kept from itemsOf would dangle on the next line.
        const double withZones = itemsOf<page::PathItem>(fx.fill(*code)).at(0)->path.boundingRect().width();
        code->quietZones = false;
        const double without = itemsOf<page::PathItem>(fx.fill(*code)).at(0)->path.boundingRect().width();
        // Without zones the bars spread into the space those took up in the same box. More than 5
        // mm is asked for, so a small rounding difference cannot pass for the effect of the
        // setting.
        QVERIFY2(without > withZones + 5.0, qPrintable(QStringLiteral("%1 %2").arg(withZones).arg(without)));
        QVERIFY(fx.diagnostics.isEmpty());
    }

    void fixedModuleWiderThanTheBoxIsSaid()
    {
        // With one symbol per character the 21 characters need 23 * 11 + 13 = 266 modules. At 0.5
        // mm that is 133 mm, far over the 20 mm box; at 0.1 mm it is 26.6 mm, which fits the 30 mm
        // box used in the second half.
        test::ObjectFixture fx;
        auto b = barcode(S::Code128, QStringLiteral("DLOUHY-KOD-1234567890"), 20, 15);
        b->setSourcePosition({9, 5});
        b->moduleWidth = 0.5;
        // One filler for both fills, as for two rows of a report: the warning must come once, not
        // once per row.
        auto filler = fx.filler(*b);
        fx.fill(*filler);
        fx.fill(*filler);
        QCOMPARE(fx.diagnostics.items().size(), std::size_t(1));
        const Diagnostic& d = fx.diagnostics.items().front();
        QCOMPARE(d.severity, Severity::Warning);
        QCOMPARE(d.line, 9);
        QVERIFY2(d.message.contains(QStringLiteral("modulu 0,5 mm přesahuje")), qPrintable(d.message));

        // The filler above was made for the old settings. The later fill goes through the object
        // and so makes a new one, and the diagnostics are cleared first because the warning would
        // otherwise still be there.
        b->moduleWidth = 0.1;
        b->width = 30;
        fx.diagnostics.clear();
        fx.fill(*b);
        QVERIFY2(fx.diagnostics.isEmpty(), qPrintable(fx.diagnostics.toString()));
    }

    void humanReadableText()
    {
        test::ObjectFixture fx;
        auto b = barcode(S::Ean13, QStringLiteral("590123412345"));
        const ObjectOutput shown = fx.fill(*b);
        const auto texts = itemsOf<page::TextItem>(shown);
        QCOMPARE(texts.size(), std::size_t(1));
        // The data has twelve digits but the text shows thirteen: what is printed under the bars
        // is the completed number, as it is encoded.
        QCOMPARE(texts[0]->runs.at(0).text, QStringLiteral("5901234123457"));
        // The bars stay above the text.
        const QRectF bars = itemsOf<page::PathItem>(shown).at(0)->path.boundingRect();
        // Page coordinates grow downwards, so a smaller value lies higher.
        QVERIFY(bars.bottom() < texts[0]->runs.at(0).baseline);

        b->showText = false;
        const ObjectOutput hidden = fx.fill(*b);
        QVERIFY(itemsOf<page::TextItem>(hidden).empty());
        // With the text switched off the bars take over its room, which must make them more than 2
        // mm taller in the same box.
        QVERIFY(itemsOf<page::PathItem>(hidden).at(0)->path.boundingRect().height()
                > bars.height() + 2.0);
    }

    // The reason is a part of the message, enough to tell the kinds of fault apart: a wrong count
    // or kind of digits, a check digit that does not agree, a character the symbology lacks and a
    // length it does not allow.
    void invalidDataIsReported_data()
    {
        QTest::addColumn<S>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("EAN-13, a letter") << S::Ean13 << QStringLiteral("59012341234A")
                                          << QStringLiteral("EAN-13 kóduje právě 13 číslic");
        QTest::newRow("EAN-13, too short") << S::Ean13 << QStringLiteral("123")
                                           << QStringLiteral("EAN-13 kóduje právě 13 číslic");
        // The right check digit for these twelve digits is 7. The length and the characters are in
        // order, so only the comparison of the check digit can refuse this row.
        QTest::newRow("EAN-13, wrong check digit") << S::Ean13 << QStringLiteral("5901234123458")
                                                   << QStringLiteral("kontrolní číslice v datech nesouhlasí");
        // Twelve digits are good data for EAN-13, as the decoding test shows, so this row proves
        // that the count is judged for the chosen symbology.
        QTest::newRow("EAN-8, 12 digits") << S::Ean8 << QStringLiteral("590123412345")
                                          << QStringLiteral("EAN-8 kóduje právě 8 číslic");
        QTest::newRow("UPC-A, a letter") << S::UpcA << QStringLiteral("0360002914X")
                                         << QStringLiteral("neumí zakódovat");
        QTest::newRow("Code 39, a tilde") << S::Code39 << QStringLiteral("A~B")
                                             << QStringLiteral("neumí zakódovat");
        QTest::newRow("ITF-14, too long") << S::Itf14 << QStringLiteral("123456789012345678")
                                          << QStringLiteral("nepřípustnou délku");
        QTest::newRow("Interleaved 2 of 5, letters") << S::Interleaved2of5 << QStringLiteral("12AB")
                                                     << QStringLiteral("neumí zakódovat");
        QTest::newRow("Codabar, no start character") << S::Codabar << QStringLiteral("12345")
                                                     << QStringLiteral("neumí zakódovat");
        QTest::newRow("GS1-128, no application identifier") << S::Gs1_128 << QStringLiteral("12345")
                                                            << QStringLiteral("neumí zakódovat");
        // A QR code holds at most 2953 bytes, so 8000 letters fit no version at any level of
        // correction.
        QTest::newRow("QR Code, too long") << S::QrCode << QString(8000, u'x')
                                           << QStringLiteral("nepřípustnou délku");
    }
    void invalidDataIsReported()
    {
        QFETCH(S, symbology);
        QFETCH(QString, data);
        QFETCH(QString, reason);
        test::ObjectFixture fx;
        auto b = barcode(symbology, data);
        // The line number must come back in the diagnostic, which is how a user finds the object
        // in the report definition.
        b->setSourcePosition({17, 7});
        const ObjectOutput out = fx.fill(*b);
        QCOMPARE(fx.diagnostics.items().size(), std::size_t(1));
        const Diagnostic& d = fx.diagnostics.items().front();
        QCOMPARE(d.object, QStringLiteral("Kod"));
        QCOMPARE(d.line, 17);
        QCOMPARE(d.kind, FaultKind::Data);
        QVERIFY2(d.message.contains(reason), qPrintable(d.message));
        QVERIFY2(d.message.startsWith(QStringLiteral("Čárový kód")), qPrintable(d.message));
        // No bars at all, a red frame and cross instead.
        QVERIFY(itemsOf<page::PathItem>(out).empty());
        // The frame and the two lines of the cross are items of their own types, so they are not
        // mistaken for bars, which are a path.
        QCOMPARE(itemsOf<page::FrameItem>(out).size(), std::size_t(1));
        QCOMPARE(itemsOf<page::LineItem>(out).size(), std::size_t(2));

        // The same fault on the next row is not said again.
        auto filler = fx.filler(*b);
        fx.fill(*filler);
        fx.fill(*filler);
        // One diagnostic is from the first fill. The new filler does not know of it and reports
        // the fault once more, and its second fill adds nothing: 1 + 1 + 0 = 2.
        QCOMPARE(fx.diagnostics.items().size(), std::size_t(2));
    }

    // EAN-13 would refuse an empty string for its length, so this shows that empty data is let
    // through before such checks. No items at all also means no error mark.
    void emptyDataPrintsNothing()
    {
        test::ObjectFixture fx;
        auto b = barcode(S::Ean13, QString());
        const ObjectOutput out = fx.fill(*b);
        QVERIFY(fx.diagnostics.isEmpty());
        QVERIFY(out.items.empty());
    }

    void pdfHoldsPathsAndText()
    {
        test::ObjectFixture fx;
        auto b = barcode(S::Code128, QStringLiteral("PDF-VEKTOR-77"));
        fx.prepared.pages().append(pageOf(fx.fill(*b)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kod.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY2(writePdf(fx.prepared, file, {}, &error), qPrintable(error));
        // The file must be closed before the tools below open it, or the end of the PDF could
        // still be in the buffer.
        file.close();
        const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(u'\n', Qt::SkipEmptyParts);
        // pdfimages prints a title line and a ruled line even when there is nothing to list, and
        // one more line for each picture. Two lines therefore mean no pictures.
        QCOMPARE(images.size(), 2); // the header lines only
        // The dash sends the text to the standard output, where runTool picks it up. Finding it
        // proves that the caption is real text in the PDF.
        QVERIFY(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("PDF-VEKTOR-77")));
        // And the drawing reads back as the same code.
        const QString png = dir.filePath(QStringLiteral("strana"));
        // With -singlefile the tool adds only .png to the given name, without a page number, so
        // the result is strana.png. It shows the whole page, and decode() gets it without the
        // cropping done by rendered().
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), path, png});
        QCOMPARE(decode(QImage(png + QStringLiteral(".png"))).text, QStringLiteral("PDF-VEKTOR-77"));
    }
};

QTEST_MAIN(TstBarcodeFiller)
#include "tst_barcode_filler.moc"
