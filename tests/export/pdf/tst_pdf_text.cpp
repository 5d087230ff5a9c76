// Text in written PDFs reads back exactly (pdftotext), in embedded subset
// fonts with Unicode maps (pdffonts), and deferred page totals resolve.

#include "pdf_test_support.h"

#include <QRegularExpression>

using namespace sestava;
using namespace sestava::pdftest;

namespace {
// Letters such as ř, ů and ě lie outside Latin-1, so this text cannot read back correctly through
// a plain single-byte encoding.
const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
}

class TstPdfText : public QObject {
    Q_OBJECT

private slots:
    void textReadsBack_data();
    void textReadsBack();
    void justifiedLinesKeepTheirWords();
    void deferredTotalResolvesOnEveryPage();
    void fontsAreEmbeddedSubsetsWithUnicode();

private:
    // Shared by the tests, each of which writes under its own file name; the rows of
    // textReadsBack() overwrite one text.pdf in turn.
    QTemporaryDir m_dir;
};

void TstPdfText::textReadsBack_data()
{
    QTest::addColumn<TextSpec>("spec");
    TextSpec plain;
    plain.text = czech;
    QTest::newRow("Liberation Sans") << plain;
    // Every further row starts as a copy of plain and changes only what it is about, so a failing
    // row points at that property.
    TextSpec serifBold = plain;
    serifBold.family = QStringLiteral("Liberation Serif");
    serifBold.bold = true;
    QTest::newRow("Liberation Serif tučně") << serifBold;
    TextSpec dejaVuItalic = plain;
    dejaVuItalic.family = QStringLiteral("DejaVu Sans");
    dejaVuItalic.italic = true;
    QTest::newRow("DejaVu Sans kurzíva") << dejaVuItalic;
    // The CFF case: CFF outlines are embedded in another font type than TrueType ones, which
    // fontsAreEmbeddedSubsetsWithUnicode() checks by name.
    TextSpec cff = plain;
    cff.family = QStringLiteral("Nimbus Sans");
    QTest::newRow("Nimbus Sans (CFF)") << cff;
    TextSpec decorated = plain;
    decorated.flags = std::uint8_t(page::RunFlag::Underline) | std::uint8_t(page::RunFlag::StrikeOut);
    QTest::newRow("podtržení a přeškrtnutí") << decorated;
    TextSpec punctuation = plain;
    // Parentheses and the backslash are special characters in PDF literal strings, and the euro
    // sign is outside Latin-1.
    punctuation.text = QStringLiteral("(závorky) \\ zpětné lomítko, € 1 234,50 Kč");
    QTest::newRow("závorky a lomítko") << punctuation;
    for (int rotation : {90, 180, 270}) {
        TextSpec turned = plain;
        turned.rotation = rotation;
        QTest::newRow(qPrintable(QStringLiteral("otočeno o %1°").arg(rotation))) << turned;
    }
}

void TstPdfText::textReadsBack()
{
    QFETCH(TextSpec, spec);
    PDF_REQUIRE_FONT(spec.family);
    page::PreparedReport report;
    page::PreparedPage page = a4Page();
    // The remainder is non-zero for 90 and 270 degrees, which get an upright box of 12 x 150 mm; 0
    // and 180 degrees keep a lying one of 170 x 12 mm. Either way the sentence has room along its
    // own direction.
    const QRectF box = spec.rotation % 180 ? QRectF(40, 40, 12, 150) : QRectF(20, 30, 170, 12);
    page.items.emplace_back(textItem(report, box, spec));
    report.pages().append(std::move(page));
    report.pages().finish();

    const QString path = m_dir.filePath(QStringLiteral("text.pdf"));
    QCOMPARE(writeFile(report, path), QString());
    PDF_VERIFY_QPDF_CHECK(path);
    QCOMPARE(pdfText(path, 0, true), spec.text);
}

void TstPdfText::justifiedLinesKeepTheirWords()
{
    // Word spacing is written as explicit gaps; the words must stay whole and
    // the lines must really be stretched to the right edge.
    page::PreparedReport report;
    page::PreparedPage page = a4Page();
    TextSpec spec;
    // Two sentences in a frame 70 mm wide need several lines; a justified paragraph that fits on
    // one line would have nothing to stretch.
    spec.text = czech + QStringLiteral(" a ještě jednou ") + czech;
    spec.hAlign = text::HAlign::Justify;
    spec.wordWrap = true;
    const page::TextItem item = textItem(report, QRectF(20, 30, 70, 40), spec);
    // Checks the input before the output: unless some run carries extra word spacing, the PDF
    // could pass without a single explicit gap in it.
    bool stretched = false;
    for (const page::TextRun& run : item.runs)
        stretched = stretched || run.wordSpacing > 0.0;
    QVERIFY2(stretched, "the layout justified no line; the case tests nothing");
    page.items.emplace_back(item);
    report.pages().append(std::move(page));
    report.pages().finish();

    const QString path = m_dir.filePath(QStringLiteral("justified.pdf"));
    QCOMPARE(writeFile(report, path), QString());
    PDF_VERIFY_QPDF_CHECK(path);
    // simplified() turns line breaks and runs of spaces into single spaces, so the wrapped text
    // can be compared with the unwrapped original. A word torn apart by a gap would still show as
    // an extra space.
    const QString words = pdfText(path).simplified();
    QCOMPARE(words, spec.text);

    // The first line's last word ends at the frame's right edge (20 + 70 mm).
    const ToolResult bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Captures xMin, yMin and xMax in this order; the loop uses the second and the third.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\""));
    // A negative y means that no word has been seen yet. If nothing matches, the right edge stays
    // 0 and the final check fails.
    double firstLineRight = 0.0, firstLineY = -1.0;
    for (auto it = word.globalMatch(bbox.out); it.hasNext();) {
        const auto m = it.next();
        const double y = m.captured(2).toDouble();
        if (firstLineY < 0)
            firstLineY = y;
        // Words whose top is within 1 pt of the first word's belong to the first line. Each one
        // overwrites the value, so the last such word supplies the right edge.
        if (std::abs(y - firstLineY) < 1.0)
            firstLineRight = m.captured(3).toDouble();
    }
    // 90 mm is 90 * 72 / 25.4 = 255.1 pt; the tolerance of 1.5 pt is about half a millimetre.
    QVERIFY2(std::abs(firstLineRight - 90.0 * 72.0 / 25.4) < 1.5, qPrintable(QString::number(firstLineRight)));
}

void TstPdfText::deferredTotalResolvesOnEveryPage()
{
    // Through the file cache, as large reports are written.
    page::PreparedReport report(page::PageStore::Mode::FileCache);
    // The footer has no runs laid out in advance, so its font is registered here by hand and
    // passed by id.
    const page::FontId font = report.fontId(page::FontKey{QStringLiteral("Liberation Sans"), 9.0, false, false});
    for (int i = 1; i <= 3; ++i) {
        page::PreparedPage page = a4Page();
        page::TextItem footer;
        footer.box = QRectF(10, 281, 190, 6);
        // The total is not known while pages are still being appended, so the text carries a token
        // in its place. The second page must finally read "Strana 2 z 3".
        footer.deferred = page::DeferredText{QStringLiteral("Strana %1 z ").arg(i) + page::totalPagesToken, font,
                                             qRgb(0, 0, 0), 0, 2, 1, QMarginsF()};
        page.items.emplace_back(footer);
        report.pages().append(std::move(page));
    }
    report.pages().finish();

    const QString path = m_dir.filePath(QStringLiteral("deferred.pdf"));
    QCOMPARE(writeFile(report, path), QString());
    PDF_VERIFY_QPDF_CHECK(path);
    // The pages are read one at a time, so a total resolved on only some of them is noticed.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(pdfText(path, i), QStringLiteral("Strana %1 z 3").arg(i));
}

void TstPdfText::fontsAreEmbeddedSubsetsWithUnicode()
{
    page::PreparedReport report;
    page::PreparedPage page = a4Page();
    const QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Serif"),
                                  QStringLiteral("Nimbus Sans")};
    double y = 20;
    for (const QString& family : families) {
        PDF_REQUIRE_FONT(family);
        TextSpec spec;
        spec.text = czech;
        spec.family = family;
        page.items.emplace_back(textItem(report, QRectF(20, y, 170, 10), spec));
        // Another size of the same face shares its embedded font.
        spec.sizePt = 14;
        page.items.emplace_back(textItem(report, QRectF(20, y + 10, 170, 10), spec));
        y += 25;
    }
    report.pages().append(std::move(page));
    report.pages().finish();

    const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
    QCOMPARE(writeFile(report, path), QString());
    PDF_VERIFY_QPDF_CHECK(path);
    const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {path});
    QCOMPARE(fonts.exitCode, 0);
    const QStringList lines = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2); // after the header
    // Six text items but only three fonts: a second size embedded separately would add a row here.
    QCOMPARE(lines.size(), families.size());
    // A subset font's name begins with six capitals and a plus sign. The three yes columns of
    // pdffonts mean embedded, subset and having a Unicode map.
    const QRegularExpression row(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+(CID TrueType|CID Type 0C \\(OT\\))\\s+"
                                                "Identity-H\\s+yes\\s+yes\\s+yes\\s"));
    for (const QString& line : lines)
        QVERIFY2(row.match(line).hasMatch(), qPrintable(line));
    // The pattern above accepts either font type in any row, so this makes sure that a CFF font
    // really went through.
    QVERIFY2(fonts.out.contains(QStringLiteral("CID Type 0C (OT)")), qPrintable(fonts.out));
}

QTEST_MAIN(TstPdfText)
#include "tst_pdf_text.moc"
