// The print dialog's path end to end: the dialog, accepted as it comes up,
// sends the report through a real CUPS queue under the report's name.

#include "cups/cups_server.h"
#include "page/prepared_report.h"
#include "print/print_dialog.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace sestava;

class TestPrintDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsUnderTheReportsName();

private:
    testing::CupsServer m_server;
};

void TestPrintDialog::initTestCase()
{
    // A skip in initTestCase skips the whole class, so machines lacking the needed programs do not
    // report failures.
    if (!testing::CupsServer::missingPrograms().isEmpty())
        QSKIP(qPrintable(testing::CupsServer::missingPrograms()));
    // The returned text is empty on success and otherwise describes the problem.
    const QString problem = m_server.startForThisProcess(QStringLiteral("testpdf"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPrintDialog::printsUnderTheReportsName()
{
    page::PreparedReport report;
    // Two blank A4 pages are enough, as only the page count is checked in the output.
    for (int i = 0; i < 2; ++i) {
        page::PreparedPage p;
        p.size = {210, 297};
        report.pages().append(std::move(p));
    }
    print::PrintDefaults defaults;
    defaults.printerName = QStringLiteral("testpdf");
    defaults.jobName = QStringLiteral("Přehled faktur");

    // Accepts the dialog as soon as it shows, as a user pressing Print would.
    bool accepted = false;
    // The dialog blocks inside printWithDialog, so a timer running in the dialog's own event loop
    // has to press its button.
    QTimer accept;
    connect(&accept, &QTimer::timeout, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                // Recorded so that a print that went through without showing the dialog fails the
                // test.
                accepted = true;
                dialog->accept();
            }
    });
    accept.start(20);
    const bool printed = print::printWithDialog(nullptr, report, 0, defaults);
    accept.stop();
    QVERIFY(accepted);
    QVERIFY(printed);

    // The job is handed to the queue asynchronously; its name and output file are read only after
    // the queue is idle.
    QVERIFY2(m_server.waitUntilIdle(10000), qPrintable(m_server.errorText()));
    QCOMPARE(m_server.jobNames(QStringLiteral("testpdf")), QStringList{QStringLiteral("Přehled faktur")});
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {m_server.outputFile(QStringLiteral("testpdf"))});
    pdfinfo.waitForFinished(30000);
    // pdfinfo pads its labels into columns, so the spaces belong to the match, and the newline
    // keeps 2 from matching 20.
    QVERIFY2(pdfinfo.readAllStandardOutput().contains("Pages:           2\n"), qPrintable(m_server.logTail()));
}

QTEST_MAIN(TestPrintDialog)
#include "tst_print_dialog.moc"
