// Reports that are not whole (a cancelled preparation, a fill with errors, a
// template with faults) say so above their pages and ask before they are
// printed or exported; a report opened from a file carries its own name; a
// page setup waits for the running preparation before the template changes,
// and waiting for it runs what the fill asks of the GUI thread meanwhile.
#include "preview_fixture.h"

#include "fill/main_thread_work.h"

#include "page/prepared_report_file.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>

using namespace sestava;
using namespace sestava::preview;
using namespace sestava::preview::testing;

namespace {

// Clicks the message box's button with this text.
void answer(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b->click();
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}

// Three pages, then the work waits for a cancel.
bool threePagesThenWait(page::PreparedReport& out, std::atomic<bool>& cancel, Diagnostics&)
{
    for (int i = 1; i <= 3; ++i)
        out.pages().append(textPage(out, QStringLiteral("Strana %1").arg(i)));
    while (!cancel)
        QThread::msleep(5);
    return false;
}

} // namespace

class TestPreviewUnfinished : public QObject {
    Q_OBJECT
private slots:
    void barNamesWhy_data();
    void barNamesWhy();
    void printingAndExportingAsk_data();
    void printingAndExportingAsk();
    void wholeReportDoesNotAsk();
    void openedFileCarriesItsName();
    void pageSetupWaitsForThePreparation();
    void waitingRunsWhatTheFillAsksOfThisThread();
};

void TestPreviewUnfinished::waitingRunsWhatTheFillAsksOfThisThread()
{
    // A chart is drawn with widgets on this thread while the fill waits for
    // it; wait() blocks without an event loop, and neither may wait for ever.
    ReportPreparation preparation;
    const QThread* gui = QThread::currentThread();
    std::atomic<int> ranHere{0};
    preparation.start([&](page::PreparedReport& out, std::atomic<bool>&, Diagnostics&) {
        for (int i = 0; i < 3; ++i)
            runOnMainThread([&] { ranHere += QThread::currentThread() == gui; });
        out.pages().append(textPage(out, QStringLiteral("Strana 1")));
        return true;
    });
    preparation.wait();
    QCOMPARE(ranHere.load(), 3);
    QCOMPARE(preparation.preparedReport()->pages().count(), 1);
}

void TestPreviewUnfinished::barNamesWhy_data()
{
    QTest::addColumn<QString>("given");  // PreviewSettings::unfinished
    QTest::addColumn<bool>("cancel");    // the user cancels the preparation
    QTest::addColumn<bool>("fillError"); // the fill ends with an error
    QTest::addColumn<QString>("shown");
    QTest::newRow("cancelled") << QString() << true << false << "přerušena na straně 3";
    QTest::newRow("fill error") << QString() << false << true << "chyby a není úplná: ";
    QTest::newRow("template faults") << "Šablona obsahuje chyby" << false << false << "Šablona obsahuje chyby";
    QTest::newRow("whole") << QString() << false << false << QString();
}

void TestPreviewUnfinished::barNamesWhy()
{
    QFETCH(QString, given);
    QFETCH(bool, cancel);
    QFETCH(bool, fillError);
    QFETCH(QString, shown);
    FakeHost host;
    PreviewSettings settings;
    settings.unfinished = given;
    PreviewWindow window(host, settings);
    window.show();
    ReportPreparation preparation;
    QSignalSpy finished(&preparation, &ReportPreparation::finished);
    if (cancel) {
        window.attach(preparation, threePagesThenWait);
        QTRY_COMPARE(window.findChild<PageView*>()->pageCount(), 3);
        window.findChild<QPushButton*>(QStringLiteral("cancelPreparation"))->click();
    } else {
        window.attach(preparation, [fillError](page::PreparedReport& out, std::atomic<bool>&, Diagnostics& d) {
            out.pages().append(textPage(out, QStringLiteral("Strana 1")));
            if (fillError)
                d.error(FaultKind::Data, QStringLiteral("Dotaz Zakaznici selhal."));
            return !fillError;
        });
    }
    QVERIFY(finished.wait(5000) || finished.count() == 1);
    auto* bar = window.findChild<QLabel*>(QStringLiteral("unfinishedBar"));
    QCOMPARE(bar->isVisible(), !shown.isEmpty());
    QVERIFY2(bar->text().contains(shown), qPrintable(bar->text()));
    QCOMPARE(window.unfinishedReason(), bar->text());
    QVERIFY(window.isVisible());
}

void TestPreviewUnfinished::printingAndExportingAsk_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("print") << "print";
    QTest::newRow("export") << "export_pdf";
    QTest::newRow("quick export") << "quickExport";
}

void TestPreviewUnfinished::printingAndExportingAsk()
{
    QFETCH(QString, action);
    PreviewSettings settings;
    settings.unfinished = QStringLiteral("Příprava byla přerušena na straně 93.");
    OpenPreview p(numberedReport(3), settings);
    auto reached = [&] { return p.host.printed.size() + p.host.exported.size() + p.host.quickExports; };

    QString asked;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        answer(box, QStringLiteral("Zrušit"));
    });
    p.window.findChild<QAction*>(action)->trigger();
    QVERIFY2(asked.contains(QStringLiteral("straně 93")), qPrintable(asked));
    QCOMPARE(reached(), 0);

    onNextModal<QMessageBox>([](QMessageBox* box) { answer(box, QStringLiteral("Ano, pokračovat")); });
    p.window.findChild<QAction*>(action)->trigger();
    QCOMPARE(reached(), 1);
}

void TestPreviewUnfinished::wholeReportDoesNotAsk()
{
    PreviewSettings settings;
    settings.title = QStringLiteral("Faktura 2026/118");
    OpenPreview p(numberedReport(3), settings);
    p.action("print")->trigger(); // a question would wait here for an answer
    QCOMPARE(p.host.printed.size(), 1);
    QCOMPARE(p.host.jobNames, QStringList{QStringLiteral("Faktura 2026/118")});
}

void TestPreviewUnfinished::openedFileCarriesItsName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dodaci-list.pripravena"));
    QString error;
    QVERIFY2(page::savePreparedReport(*numberedReport(2), path, &error), qPrintable(error));

    PreviewSettings settings;
    settings.title = QStringLiteral("Faktura");
    settings.fileBaseName = QStringLiteral("faktura");
    settings.unfinished = QStringLiteral("Šablona obsahuje chyby");
    OpenPreview p(numberedReport(5), settings);
    QCOMPARE(p.window.windowTitle(), QStringLiteral("Náhled – Faktura"));
    onNextModal<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    });
    p.action("open")->trigger();
    QCOMPARE(p.window.preparedReport()->pages().count(), 2);
    QCOMPARE(p.window.windowTitle(), QStringLiteral("Náhled – dodaci-list"));
    // The faults were the other report's.
    QVERIFY(!p.child("unfinishedBar")->isVisible());
    p.action("quickExport")->trigger();
    p.window.findChild<QAction*>(QStringLiteral("export_html"))->trigger();
    p.action("print")->trigger();
    QCOMPARE(p.host.exportNames, (QStringList{QStringLiteral("dodaci-list"), QStringLiteral("dodaci-list")}));
    QCOMPARE(p.host.jobNames, QStringList{QStringLiteral("dodaci-list")});
    // There is no template behind the file to prepare on other paper.
    QVERIFY(!p.action("pageSetup")->isEnabled());
}

void TestPreviewUnfinished::pageSetupWaitsForThePreparation()
{
    FakeHost host;
    PreviewWindow window(host, {});
    window.show();
    ReportPreparation preparation;
    std::atomic<bool> working{false};
    std::atomic<int> runs{0};
    window.attach(preparation, [&](page::PreparedReport& out, std::atomic<bool>& cancel, Diagnostics&) {
        working = true;
        ++runs;
        out.pages().append(textPage(out, QStringLiteral("Strana 1")));
        // A long report: the work reads the template until it is stopped.
        while (!cancel && runs == 1)
            QThread::msleep(5);
        working = false;
        return !cancel;
    });
    QTRY_VERIFY(working);
    bool changedWhileWorking = true;
    host.onPageSettings = [&] { changedWhileWorking = working; };
    onNextModal<QDialog>([](QDialog* d) {
        d->findChildren<QComboBox*>().first()->setCurrentIndex(1); // A5
        d->accept();
    });
    window.findChild<QAction*>(QStringLiteral("pageSetup"))->trigger();
    QCOMPARE(host.pageSetups, 1);
    QVERIFY(!changedWhileWorking);
    // The preview stays open and prepares again.
    preparation.wait();
    QCOMPARE(runs.load(), 2);
    QVERIFY(window.isVisible());
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("unfinishedBar"))->isVisible());
}

QTEST_MAIN(TestPreviewUnfinished)
#include "tst_preview_unfinished.moc"
