// The low-level pieces whose faults a reader would only show as a damaged
// file: number, name and string tokens, and the JPEG header reader that
// decides whether a picture can pass through.

#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_images.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace sestava::pdf;

namespace {
// Copies by explicit length, so zero bytes would survive, and gives QCOMPARE a type it can print
// when a test fails.
QByteArray bytesOf(const PdfBytes& b)
{
    return QByteArray(b.data(), qsizetype(b.size()));
}

// Encodes in memory with Qt's own JPEG writer, so the header tests need no picture files.
QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}
} // namespace

class TstPdfTokens : public QObject {
    Q_OBJECT

private slots:
    void reals_data();
    void reals();
    void namesAndStrings_data();
    void namesAndStrings();
    void jpegHeaders_data();
    void jpegHeaders();
};

void TstPdfTokens::reals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("nula") << 0.0 << QByteArrayLiteral("0");
    // Rounds to zero at three decimals, and the minus sign has to go with it: the result is "0",
    // not "-0".
    QTest::newRow("záporná nula po zaokrouhlení") << -0.0004 << QByteArrayLiteral("0");
    QTest::newRow("celé") << 842.0 << QByteArrayLiteral("842");
    QTest::newRow("bez koncových nul") << 12.5 << QByteArrayLiteral("12.5");
    QTest::newRow("tři desetinná místa") << 595.2755905 << QByteArrayLiteral("595.276");
    QTest::newRow("záporné") << -3.125 << QByteArrayLiteral("-3.125");
    QTest::newRow("malé záporné") << -0.05 << QByteArrayLiteral("-0.05");
    // Rounding to three decimals gives 2.000; the carry reaches the whole part and the trailing
    // zeros and the point are dropped.
    QTest::newRow("přenos do celé části") << 1.9996 << QByteArrayLiteral("2");
    QTest::newRow("velké") << 123456789.25 << QByteArrayLiteral("123456789.25");
    // PDF numbers have no notation for infinity, so a plain 0 is written to keep the file
    // readable.
    QTest::newRow("nekonečno") << qInf() << QByteArrayLiteral("0");
    // PDF has no exponent form either. Huge values are clamped to 2^31 - 1, with the same
    // magnitude on the negative side.
    QTest::newRow("obří kladné") << 1e300 << QByteArrayLiteral("2147483647");
    QTest::newRow("obří záporné") << -1e300 << QByteArrayLiteral("-2147483647");
}

void TstPdfTokens::reals()
{
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    PdfBytes b;
    b.real(value);
    QCOMPARE(bytesOf(b), written);
}

void TstPdfTokens::namesAndStrings_data()
{
    QTest::addColumn<int>("kind"); // 0 name, 1 literal string, 2 text string
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("jméno") << 0 << QStringLiteral("ABCDEF+Liberation-Sans") << QByteArrayLiteral("/ABCDEF+Liberation-Sans");
    // Delimiters, the space and the hash itself become a hash with two hex digits: the space is
    // 20, the slash 2F. Left raw, they would end the name early.
    QTest::newRow("jméno s oddělovači") << 0 << QStringLiteral("A B#(/)") << QByteArrayLiteral("/A#20B#23#28#2F#29");
    // The carriage return is escaped as well, since a PDF reader takes a raw one inside a string
    // for a line feed.
    QTest::newRow("řetězec se závorkami") << 1 << QStringLiteral("a(b)\\c\rd") << QByteArrayLiteral("(a\\(b\\)\\\\c\\rd)");
    QTest::newRow("text ASCII") << 2 << QStringLiteral("Sestava") << QByteArrayLiteral("(Sestava)");
    // Text beyond ASCII is written as hex UTF-16BE after the byte order mark FEFF: Ž is 017D and a
    // is 0061.
    QTest::newRow("text česky") << 2 << QStringLiteral("Ža") << QByteArrayLiteral("<FEFF017D0061>");
}

void TstPdfTokens::namesAndStrings()
{
    QFETCH(int, kind);
    QFETCH(QString, input);
    QFETCH(QByteArray, written);
    PdfBytes b;
    // Used for names and literal strings only, whose inputs are ASCII; Ž would be lost in Latin-1,
    // so textString() gets the QString itself. The views below point into this array, so it must
    // outlive the calls.
    const QByteArray latin = input.toLatin1();
    if (kind == 0)
        b.name(std::string_view(latin.constData(), std::size_t(latin.size())));
    else if (kind == 1)
        b.literalString(std::string_view(latin.constData(), std::size_t(latin.size())));
    else
        b.textString(input);
    QCOMPARE(bytesOf(b), written);
}

void TstPdfTokens::jpegHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("components");
    // Width and height differ, so a reader that swapped them would fail.
    QImage colour(37, 21, QImage::Format_RGB32);
    colour.fill(qRgb(10, 200, 30));
    QImage grey(16, 9, QImage::Format_Grayscale8);
    grey.fill(128);
    const QByteArray colourJpeg = jpegOf(colour);
    QTest::newRow("barevný") << colourJpeg << true << 37 << 21 << 3;
    QTest::newRow("šedý") << jpegOf(grey) << true << 16 << 9 << 1;
    // Forty bytes start like a JPEG but end before the frame header that holds the size.
    QTest::newRow("useknutý") << colourJpeg.left(40) << false << 0 << 0 << 0;
    // The zero bytes inside stay, because QByteArrayLiteral takes its length from the literal and
    // not from the first zero.
    QTest::newRow("PNG") << QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR") << false << 0 << 0 << 0;
    QTest::newRow("prázdný") << QByteArray() << false << 0 << 0 << 0;
}

void TstPdfTokens::jpegHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    JpegInfo info;
    QCOMPARE(readJpegInfo(bytes, &info), readable);
    // After a failed read nothing is claimed about info, so the zeros in those rows are never
    // compared.
    if (!readable)
        return;
    QTEST(info.width, "width");
    QTEST(info.height, "height");
    QTEST(info.components, "components");
}

QTEST_MAIN(TstPdfTokens)
#include "tst_pdf_tokens.moc"
