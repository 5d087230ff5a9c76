/*
 * Prints a three-page report to a queue named testpdf and inspects the PDF that the queue
 * delivers. initTestCase starts the server held in m_server, and printsThroughQueue depends on it
 * running. The checks go from the job name to the file's header, the page count from pdfinfo and
 * the colour of each page as drawn by pdftoppm, so a lost, added or swapped page fails the test.
 */
#include "cups/cups_server.h"
#include "export/print/print_pages.h"
#include "page/prepared_report.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;

namespace {

// Each page carries a mark of its own colour, so the sheets that come out of
// the queue can be told apart and their order checked.
const QRgb pageColours[] = {qRgb(220, 30, 30), qRgb(30, 160, 30), qRgb(30, 30, 220)};

page::PreparedPage markedA4Page(QRgb colour)
{
    // The mark spans x 10 to 70 and y 40 to 80 mm. markColour samples its centre, (40, 60), so the
    // two must change together.
    page::FrameItem mark;
    mark.box = QRectF(10, 40, 60, 40);
    mark.fill = colour;
    page::PreparedPage p;
    p.size = {210, 297};
    p.items.push_back(mark);
    return p;
}

QString runTool(const QString& program, const QStringList& args)
{
    // The wait's result is not reported: a tool that cannot start gives an empty string, and the
    // caller's check of the text or image then fails.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The colour inside the mark of one page, drawn at 1 px per mm.
QRgb markColour(const QString& pdf, int pageNumber, const QString& workDir)
{
    const QString number = QString::number(pageNumber);
    const QString prefix = workDir + QStringLiteral("/page") + number;
    // With -singlefile no page number is added to the name, so the image is exactly prefix plus
    // ".png".
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-f"), number,
                                         QStringLiteral("-l"), number, QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    // The 0 for an unreadable image becomes black in QColor, which is none of pageColours, so the
    // comparison fails.
    return page.isNull() ? 0 : page.pixel(40, 60);
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsThroughQueue();

private:
    testing::CupsServer m_server;
};

void TestPrintCups::initTestCase()
{
    // Missing programs skip the whole class, while a server that does not start is a failure.
    if (!testing::CupsServer::missingPrograms().isEmpty())
        QSKIP(qPrintable(testing::CupsServer::missingPrograms()));
    const QString problem = m_server.startForThisProcess(QStringLiteral("testpdf"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPrintCups::printsThroughQueue()
{
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("testpdf")),
             qPrintable(QPrinterInfo::availablePrinterNames().join(u' ')));
    page::PreparedReport report;
    for (QRgb colour : pageColours)
        report.pages().append(markedA4Page(colour));

    QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("testpdf")), QPrinter::HighResolution);
    // In PdfFormat QPrinter would write a file itself and bypass the queue.
    QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
    QString error;
    QVERIFY2(print::printPages(printer, report, {QStringLiteral("Přehled faktur"), {0, 1, 2}}, {}, &error),
             qPrintable(error));
    QVERIFY2(m_server.waitUntilIdle(10000), qPrintable(m_server.errorText()));
    // The preview's print dialog and sestava print both name their jobs here.
    QCOMPARE(m_server.jobNames(QStringLiteral("testpdf")), QStringList{QStringLiteral("Přehled faktur")});

    const QString pdf = m_server.outputFile(QStringLiteral("testpdf"));
    QFile file(pdf);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(m_server.logTail()));
    QVERIFY2(file.read(5) == "%PDF-", qPrintable(m_server.logTail()));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The newline after 3 keeps a count such as 30 from matching.
    QVERIFY2(QRegularExpression(QStringLiteral("Pages: +3\\n")).match(info).hasMatch(), qPrintable(info));
    QTemporaryDir work;
    // pdftoppm counts pages from 1, pageColours from 0.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QColor(markColour(pdf, i + 1, work.path())), QColor(pageColours[i]));
}

// A QGuiApplication as in the command-line tool: printing needs no widgets.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestPrintCups test;
    return QTest::qExec(&test, argc, argv);
}


#include "tst_print_cups.moc"
