/*
 * Checks page range parsing, the choice of a job name, and printing through QPrinter into PDF
 * files in a temporary directory. The print tests build reports of pages that each carry a
 * coloured mark and a line of text, print them, and examine the result from outside with Poppler's
 * tools. The marks are turned back into numbers, so page order and copies can be compared as a
 * short string. That step also leaves the rendered sheets in the directory, and the search for
 * printed text reads them, so it has to come second.
 */
#include "export/print/print_pages.h"
#include "page/prepared_report.h"
#include "text/text_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;

namespace {

// Page colours tell the printed sheets apart (text printed through QPrinter
// has no text layer to read back).
const QRgb sheetColours[] = {qRgb(220, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 220), qRgb(200, 200, 0),
                             qRgb(0, 200, 200)};

// Sizes are in millimetres. colour is a 0-based index into sheetColours and must stay below its
// length; sheetMarks() reports it plus one, so colour 1 reads back as "2".
void addPage(page::PreparedReport& report, const QString& text, QSizeF size, int colour = 0)
{
    page::FrameItem mark;
    // Spans 10 to 70 mm across and 40 to 80 mm down. That keeps it clear of the text box, which
    // ends at 27 mm, and puts the point sampled by sheetMarks(), (40, 60), at its centre.
    mark.box = QRectF(10, 40, 60, 40);
    mark.fill = sheetColours[colour];

    text::Span span;
    span.text = text;
    span.font = page::FontKey{QStringLiteral("Liberation Sans"), 14.0, false, false};
    text::LayoutSpec spec;
    spec.width = 100;
    spec.height = 12;
    page::TextItem item;
    item.box = QRectF(15, 15, 100, 12);
    item.object = QStringLiteral("Text1");
    item.runs = text::layoutText({span}, spec, report).runs;
    page::PreparedPage p;
    p.size = size;
    p.items.push_back(mark);
    p.items.push_back(std::move(item));
    report.pages().append(std::move(p));
}

// Returns what the program wrote to standard output, waiting at most 30 seconds. A program that
// cannot start gives an empty string, which the callers notice only because their expected text or
// files are absent.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sheets of a printed PDF by their colour mark: "1 2 1 2" (1-based colour index).
QString sheetMarks(const QString& pdf, const QString& workDir)
{
    const QString prefix = workDir + QStringLiteral("/sheet");
    // 25.4 dots per inch make one pixel per millimetre, so page positions can be used directly as
    // pixel coordinates.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-png"), pdf, prefix});
    QStringList marks;
    // The number of sheets is not known in advance; the loop ends at the first number without a
    // file.
    for (int i = 1;; ++i) {
        // pdftoppm pads the number to the width of the page count: sheet-1.png in a short
        // document, sheet-01.png from ten pages on. Both forms are tried, which covers up to 99
        // sheets.
        QImage sheet(QStringLiteral("%1-%2.png").arg(prefix).arg(i));
        if (sheet.isNull())
            sheet.load(QStringLiteral("%1-%2.png").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
        if (sheet.isNull())
            break;
        const QColor at = sheet.pixelColor(40, 60); // 1 px per mm: inside the mark
        // Stays 0 for a sheet that matches no colour, so such a sheet still takes its place in the
        // result. The tolerance of 40 per channel cannot match two colours at once, as any two
        // differ by at least 170 in some channel.
        int found = 0;
        for (int c = 0; c < int(std::size(sheetColours)); ++c)
            if (qAbs(at.red() - qRed(sheetColours[c])) < 40 && qAbs(at.green() - qGreen(sheetColours[c])) < 40
                && qAbs(at.blue() - qBlue(sheetColours[c])) < 40)
                found = c + 1;
        marks << QString::number(found);
    }
    return marks.join(u' ');
}

// Dark pixels inside the text's box tell that the text was printed.
bool hasInk(const QString& png, QRect box)
{
    const QImage sheet(png);
    // QRect's bottom and right are inclusive, hence the <=: a box of 60 x 10 at (15, 15) covers x
    // 15 to 74 and y 15 to 24. The box must not touch the colour mark, since the red one has a
    // grey value of 95 and would pass for ink.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(sheet.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void pageRanges_data();
    void pageRanges();
    void jobNames_data();
    void jobNames();
    void printsEachPageOnItsOwnPaper();
    void copiesAndCollation_data();
    void copiesAndCollation();
    void cancelStopsPrinting();
};

void TestPrint::pageRanges_data()
{
    QTest::addColumn<QString>("range");
    // The exclamation mark separates the expected failures; what follows it has to occur in the
    // message.
    QTest::addColumn<QString>("pages"); // 1-based, or "!" + part of the error
    QTest::newRow("all") << "" << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("list") << "1,3,5-7" << "1 3 5 6 7";
    QTest::newRow("spaces") << " 2 , 4 - 5 " << "2 4 5";
    QTest::newRow("open end") << "8-" << "8 9 10";
    // Pages come out in the order they were typed and are not sorted.
    QTest::newRow("order kept") << "5,1" << "5 1";
    // One page out of range rejects the whole input, although page 3 exists.
    QTest::newRow("past the end") << "3,11" << "!Stránka 11";
    QTest::newRow("zero") << "0" << "!Stránka 0";
    QTest::newRow("reversed") << "7-5" << "!obráceně";
    QTest::newRow("not a number") << "a-3" << "!není číslo";
}

void TestPrint::pageRanges()
{
    QFETCH(QString, range);
    QFETCH(QString, pages);
    QString error;
    // The rows are written for ten pages: "8-" ends at 10 and 11 is the first page too many.
    const auto got = print::parsePageRange(range, 10, &error);
    if (pages.startsWith(u'!')) {
        QVERIFY(!got);
        QVERIFY2(error.contains(pages.mid(1)), qPrintable(error));
        return;
    }
    QVERIFY2(got, qPrintable(error));
    QStringList numbers;
    // The parser returns 0-based indexes while users type 1-based numbers, so "5,1" comes back as
    // 4 and 0.
    for (int p : *got)
        numbers << QString::number(p + 1);
    QCOMPARE(numbers.join(u' '), pages);
}

void TestPrint::jobNames_data()
{
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QString>("jobName");
    QTest::newRow("report's name") << "Přehled faktur" << "/sestavy/faktury.sestava" << "Přehled faktur";
    // A name of nothing but blanks counts as missing, so the template's file name is used, without
    // directory and suffix.
    QTest::newRow("name of blanks") << "  " << "/sestavy/faktury.sestava" << "faktury";
    // Only the last suffix is removed; the dot before 2024 belongs to the name.
    QTest::newRow("file with dots") << "" << "/sestavy/faktury.2024.sestava" << "faktury.2024";
    QTest::newRow("neither") << "" << "" << "Sestava";
}

void TestPrint::jobNames()
{
    QFETCH(QString, reportName);
    QFETCH(QString, templateFile);
    QFETCH(QString, jobName);
    QCOMPARE(print::printJobName(reportName, templateFile), jobName);
}

void TestPrint::printsEachPageOnItsOwnPaper()
{
    QTemporaryDir dir;
    page::PreparedReport report;
    addPage(report, QStringLiteral("První strana A4"), {210, 297}, 0);
    addPage(report, QStringLiteral("Druhá strana A5 naležato"), {210, 148}, 1);
    QPrinter printer(QPrinter::HighResolution);
    // PDF output goes through the same QPrinter interface but needs no printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("tisk.pdf"));
    printer.setOutputFileName(pdf);
    QString error;
    // The job lists its pages as 0-based indexes; the empty braces after it pass no progress
    // callback.
    QVERIFY2(print::printPages(printer, report, {QStringLiteral("Dvě strany"), {0, 1}}, {}, &error), qPrintable(error));

    // Given a range with -f and -l, pdfinfo prints a size for each page and not just one for the
    // document, which the pattern below relies on.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("2"), pdf});
    QVERIFY2(QRegularExpression(QStringLiteral("Pages: +2\\n")).match(info).hasMatch(), qPrintable(info));
    // The job's name is the PDF printer's title.
    QVERIFY2(QRegularExpression(QStringLiteral("Title: +Dvě strany\\n")).match(info).hasMatch(), qPrintable(info));
    // A4 portrait is 595 x 842 pt; A5 landscape 595 x 420 pt.
    const auto sizes = QRegularExpression(QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+)")).globalMatch(info);
    QStringList seen;
    for (auto it = sizes; it.hasNext();) {
        const auto m = it.next();
        // Rounded to whole points, since millimetres do not convert evenly: 148 mm is 419.53 pt
        // and becomes 420.
        seen << QStringLiteral("%1:%2x%3").arg(m.captured(1)).arg(qRound(m.captured(2).toDouble())).arg(qRound(m.captured(3).toDouble()));
    }
    QCOMPARE(seen, QStringList({QStringLiteral("1:595x842"), QStringLiteral("2:595x420")}));
    // Also renders sheet-1.png and sheet-2.png, which the two checks below open.
    QCOMPARE(sheetMarks(pdf, dir.path()), QStringLiteral("1 2"));
    QVERIFY(hasInk(dir.filePath(QStringLiteral("sheet-1.png")), QRect(15, 15, 60, 10)));
    QVERIFY(hasInk(dir.filePath(QStringLiteral("sheet-2.png")), QRect(15, 15, 60, 10)));
}

void TestPrint::copiesAndCollation_data()
{
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("order");
    // Two pages in two copies make four sheets; collated, the whole set repeats, uncollated, each
    // page does.
    QTest::newRow("collated") << true << "1 2 1 2";
    QTest::newRow("uncollated") << false << "1 1 2 2";
}

void TestPrint::copiesAndCollation()
{
    QFETCH(bool, collate);
    QFETCH(QString, order);
    QTemporaryDir dir;
    page::PreparedReport report;
    addPage(report, QStringLiteral("1"), {210, 297}, 0);
    addPage(report, QStringLiteral("2"), {210, 297}, 1);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("kopie.pdf"));
    printer.setOutputFileName(pdf);
    QString error;
    // The copies have to appear as real sheets in the PDF, because the order is read from the
    // rendered file.
    QVERIFY2(print::printPages(printer, report, {QStringLiteral("Kopie"), {0, 1}, 2, collate}, {}, &error), qPrintable(error));
    QCOMPARE(sheetMarks(pdf, dir.path()), order);
}

void TestPrint::cancelStopsPrinting()
{
    QTemporaryDir dir;
    page::PreparedReport report;
    // All pages keep the default colour, as no sheet is read back here.
    for (int i = 0; i < 5; ++i)
        addPage(report, QString::number(i + 1), {210, 297});
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("zruseno.pdf")));
    QString error;
    int calls = 0;
    // The callback agrees on its first call and refuses on the second. Exactly two calls for five
    // pages show that printing stopped at once and did not ask again.
    QVERIFY(!print::printPages(printer, report, {QStringLiteral("Zrušený"), {0, 1, 2, 3, 4}}, [&](int, int) { return ++calls < 2; }, &error));
    QCOMPARE(calls, 2);
    QVERIFY(error.contains(QStringLiteral("zrušen")));
}

// A QGuiApplication as in the command-line tool: printing needs no widgets.
int main(int argc, char** argv)
{
    // QTest::qExec() creates no application object, and fonts and QPrinter need one, so it has to
    // exist before the tests run.
    QGuiApplication app(argc, argv);
    TestPrint test;
    return QTest::qExec(&test, argc, argv);
}


#include "tst_print.moc"
