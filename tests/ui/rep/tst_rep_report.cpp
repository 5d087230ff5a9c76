/*
 * Exercises a report object from template load through fill, preview and PDF export, mostly
 * against templates copied beside a freshly generated SQLite file. Showing a report blocks until
 * its window closes, so a test first connects to the signal that announces the preview and hangs a
 * polling timer on the window. The timer gathers what the test needs once pages appear or the fill
 * ends, then rejects the window, which lets the show call return and the checks run. Dialogs
 * opened from the preview are answered by a callback queued before the action that opens them.
 * Locals captured by reference are therefore written while the show call is still on the stack.
 */
#include "model/report_page.h"
#include "objects/text_object.h"
#include "page/page_dump.h"
#include "preview/page_view.h"
#include "rep/rep_data_components.h"
#include "rep/rep_object_kinds.h"
#include "rep/rep_pdf_export.h"
#include "rep/rep_report.h"
#include "rep/rep_settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace sestava;
using namespace sestava::rep;

namespace {

// A copy of the test templates beside a real SQLite file with `rows` people.
struct TemplateFolder {
    // Row i gets the id i, a name ending in i and the amount i * 1000.5, so a test can look for
    // the last row by its number. With 120 rows the last one is "Šťastný Řehoř 120" with 120060.
    explicit TemplateFolder(int rows)
    {
        for (const char* name : {"seznam.sestava", "vadna.sestava", "skript.sestava", "bez_mista.sestava",
                                 "chybny_vyraz.sestava", "druhy.sestava", "graf.sestava"})
            QFile::copy(QStringLiteral(SESTAVA_TEST_DATA "/") + QString::fromLatin1(name),
                        dir.filePath(QString::fromLatin1(name)));
        // The object's address makes the connection name unique among folders alive at the same
        // time; Qt would replace an existing connection of the same name.
        const QString connection = QStringLiteral("tst_rep_%1").arg(quintptr(this));
        {
            // The database handle and the query live in this inner block so that both are gone
            // before the connection is removed below; Qt warns and leaves queries unusable when a
            // connection is removed while in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(dir.filePath(QStringLiteral("osoby.sqlite")));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, castka REAL)"));
            // One transaction around all inserts matters for the tests with 20000 and 50000 rows,
            // since SQLite would otherwise commit each row on its own.
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO osoby (jmeno, castka) VALUES (?, ?)"));
            for (int i = 1; i <= rows; ++i) {
                q.addBindValue(QStringLiteral("Šťastný Řehoř %1").arg(i));
                q.addBindValue(i * 1000.5);
                q.exec();
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // Only joins the name to the folder and does not check that the file exists, which lets a test
    // ask for a missing template.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Deletes the folder with everything in it on destruction. The tests declare the folder before
    // the report, so it outlives the report that reads from it.
    QTemporaryDir dir;
};

// Closes the preview once it has finished preparing, after `inspect` has looked at it.
template <class Inspect>
void closeWhenPrepared(TrepReport& report, Inspect inspect)
{
    // The connection stays for the life of the report, so one call serves each later preview too.
    // The lambda keeps its own copy of inspect, but whatever inspect captured by reference must
    // outlive the show call.
    QObject::connect(&report, &TrepReport::previewOpened, &report, [inspect](preview::PreviewWindow* window) {
        // Owned by the window, so the timer cannot tick after the window is gone.
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, window, [window, timer, inspect] {
            auto prepared = window->preparedReport();
            // A tick does nothing until there is a prepared report, its pages are finished and the
            // window is on screen; the next tick tries again.
            if (!prepared || !prepared->pages().finished() || !window->isVisible())
                return;
            // Stopped before inspect runs, because inspect may open a modal dialog whose event
            // loop would let the timer tick again and enter this code a second time.
            timer->stop();
            inspect(window);
            window->reject();
        });
        timer->start(20);
    });
}

// Runs pdftotext with "-" as its output, so the text arrives on standard output, and waits up to
// 30 seconds. If the tool cannot be started the result is empty, and the caller's text checks
// fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// QtTest runs the private slots one by one on a single instance; a slot with a _data twin runs
// once for each row of that twin.
class TestRepReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadEmptiesAndRemembers();
    void missingFileWithExceptionThrows();
    void previewSettingsComeFromTheTemplate();
    void showReportPreviewsTheLoadedTemplate();
    void showingTwicePreparesAnew();
    void faultyTemplateIsReportedAndNotPrepared();
    void rejectedAsByTheCommandLine_data();
    void rejectedAsByTheCommandLine();
    void objectKindsNeedTheirComponents_data();
    void objectKindsNeedTheirComponents();
    void chartComponentDrawsForTheFillThread();
    void fillLeavesTheTemplateToItsHolder();
    void pageSetupPreparesOnTheNewPaper();
    void firstPageShowsBeforeALargeReportEnds();
    void quickExportWritesPdf();
    void pdfExportGuardsItsOutput_data();
    void pdfExportGuardsItsOutput();
    void settingsStore_data();
    void settingsStore();

private:
    // Created with the test object, so it is there before any slot loads a template.
    TrepSQLComponents m_sqlComponents{nullptr}; // the templates connect to their own SQLite file
};

void TestRepReport::initTestCase()
{
    // Keep the user's own settings out of the test.
    QStandardPaths::setTestModeEnabled(true);
}

// Loads a good template and then a missing one into the same report. The failed load must not
// leave the first template behind: file name, pages and report name all end up empty.
void TestRepReport::loadEmptiesAndRemembers()
{
    TemplateFolder folder(3);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    QCOMPARE(report.FileName(), folder.path("seznam.sestava"));
    QCOMPARE(report.report().name(), QStringLiteral("Seznam osob"));
    QCOMPARE(report.report().pages().size(), std::size_t(1));

    // Without the second argument a missing file is reported by the return value alone; the next
    // test passes true and gets an exception instead.
    QVERIFY(!report.LoadFromFile(folder.path("neni.sestava")));
    QVERIFY(report.FileName().isEmpty());
    QVERIFY(report.report().pages().empty());
    QVERIFY(report.report().name().isEmpty());
}

void TestRepReport::missingFileWithExceptionThrows()
{
    TrepReport report(nullptr);
    QVERIFY_THROWS_EXCEPTION(ReportFileNotFound, report.LoadFromFile(QStringLiteral("/neni/tu.sestava"), true));
    QVERIFY(report.FileName().isEmpty());
}

// Splits the preview options into those the template sets (outline, thumbnails, page cache) and
// those it leaves alone.
void TestRepReport::previewSettingsComeFromTheTemplate()
{
    TemplateFolder folder(1);
    TrepReport report(nullptr);
    report.setSilent(true);
    // Set before the load on purpose: loading has to merge into these options, not reset them.
    report.PreviewOptions.Zoom = 1.0;
    report.PreviewOptions.Buttons = preview::AllButtons;
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    QVERIFY(report.PreviewOptions.OutlineVisible);
    QVERIFY(!report.PreviewOptions.ThumbnailsVisible);
    QCOMPARE(report.PreviewOptions.PagesInCache, 20);
    // What the template does not decide survives the load.
    QCOMPARE(report.PreviewOptions.Zoom, 1.0);
    QCOMPARE(report.PreviewOptions.Buttons, int(preview::AllButtons));
    QCOMPARE(report.IniFile, QStringLiteral("\\Software\\Sestava"));
}

void TestRepReport::showReportPreviewsTheLoadedTemplate()
{
    TemplateFolder folder(120);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    QString dump;
    double zoom = 0;
    int actions = 0;
    // Runs inside the show call below; dump, zoom and actions are filled here and checked after
    // the window has closed.
    closeWhenPrepared(report, [&](preview::PreviewWindow* window) {
        dump = page::dumpPreparedReport(*window->preparedReport());
        zoom = window->zoom();
        // Each visible action adds 1, so the sum reaches 11 only if none of the listed names is
        // hidden.
        for (const char* name : {"print", "open", "save", "export", "zoom", "find", "outline", "pageSetup", "tools",
                                 "edit", "quickExport"})
            actions += window->findChild<QAction*>(QString::fromLatin1(name))->isVisible();
    });
    report.ShowReport(true);
    QCOMPARE(zoom, 1.0);
    QCOMPARE(actions, 11); // and the navigator: the twelve buttons
    QVERIFY(dump.contains(QStringLiteral("Šťastný Řehoř 120")));
    // 120 * 1000.5 is 120060, printed with two decimals. The thousands separator may be a plain or
    // a no-break space, so either form is accepted.
    QVERIFY(dump.contains(QStringLiteral("120 060,00")) || dump.contains(QStringLiteral("120\u00a0060,00")));
    const int pages = report.preparedReport()->pages().count();
    QVERIFY(pages > 1);
    // The first page carries the total number of pages, a figure known only when the whole report
    // has been laid out.
    QVERIFY(dump.contains(QStringLiteral("Strana 1 z %1").arg(pages)));
}

void TestRepReport::showingTwicePreparesAnew()
{
    TemplateFolder folder(5);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    // A single call covers both shows, since the connection is not dropped after the first
    // preview.
    closeWhenPrepared(report, [](preview::PreviewWindow*) {});
    report.ShowReport(true);
    const auto first = report.preparedReport();
    QVERIFY(first);
    report.ShowReport(true);
    QVERIFY(report.preparedReport());
    // A different pointer proves that the second show prepared a new result and did not hand back
    // the first. The equal dumps then prove that filling the same five rows again gives the same
    // pages.
    QVERIFY(report.preparedReport() != first);
    QCOMPARE(page::dumpPreparedReport(*report.preparedReport()), page::dumpPreparedReport(*first));
}

void TestRepReport::faultyTemplateIsReportedAndNotPrepared()
{
    TemplateFolder folder(1);
    TrepReport report(nullptr);
    report.setSilent(true);
    // Loading returns true even though the template has errors; they are found in the load
    // diagnostics, so a caller that looks only at the return value does not learn of them.
    QVERIFY(report.LoadFromFile(folder.path("vadna.sestava")));
    QVERIFY(report.loadDiagnostics().hasErrors());
    const QString text = report.loadDiagnostics().toString();
    QVERIFY2(text.contains(QStringLiteral("vadna.sestava")) && text.contains(QStringLiteral("Nadpis")), qPrintable(text));
    // What loaded stays in the report object, but a faulty template is not
    // run, as the command-line tool does not run it.
    QCOMPARE(report.report().pages().size(), std::size_t(1));
    bool opened = false;
    // Expected never to run. If a preview did open, this closes it from the event loop, so the
    // test fails on the flag and does not hang in the show call.
    QObject::connect(&report, &TrepReport::previewOpened, &report, [&](preview::PreviewWindow* w) {
        opened = true;
        QTimer::singleShot(0, w, [w] { w->reject(); });
    });
    report.ShowReport(true);
    QVERIFY(!opened);
    QVERIFY(!report.preparedReport());
    QVERIFY2(report.fillDiagnostics().toString().contains(QStringLiteral("vadna.sestava:5:")),
             qPrintable(report.fillDiagnostics().toString()));
}

// Each row names a template and the fragments its message must contain. The place is written as
// file:line:column, then the object, as in "bez_mista.sestava:3:3: Strana:".
void TestRepReport::rejectedAsByTheCommandLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("margins leave no room")
        << QStringLiteral("bez_mista.sestava")
        << QStringList{QStringLiteral("bez_mista.sestava:3:3: Strana:"), QStringLiteral("Okraje")};
    QTest::newRow("expression error")
        << QStringLiteral("chybny_vyraz.sestava")
        << QStringList{QStringLiteral("chybny_vyraz.sestava:5:7: Vypocet"), QStringLiteral("sloupec 12")};
}

void TestRepReport::rejectedAsByTheCommandLine()
{
    QFETCH(QString, file);
    QFETCH(QStringList, places);
    TemplateFolder folder(1);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.dir.filePath(file)));
    // These templates load without errors; what is wrong with them shows only when they are
    // prepared. That separates them from the faulty template above, whose errors are known after
    // the load.
    QVERIFY(!report.loadDiagnostics().hasErrors());
    QVERIFY(!report.PrepareReport(true));
    const QString text = report.fillDiagnostics().toString();
    for (const QString& place : places)
        QVERIFY2(text.contains(place), qPrintable(text));
    // Either no prepared report or one without pages counts as nothing prepared.
    QVERIFY(!report.preparedReport() || report.preparedReport()->pages().count() == 0);
}

// The template holds two objects, Kod and Zaskrtnuti. Each row lists the component kinds that
// exist and the objects that must then be refused: with barcode alone, only Zaskrtnuti is.
void TestRepReport::objectKindsNeedTheirComponents_data()
{
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<QStringList>("refused"); // objects the fill names as not offered
    QTest::newRow("none") << QStringList() << QStringList{QStringLiteral("Kod"), QStringLiteral("Zaskrtnuti")};
    QTest::newRow("barcode only") << QStringList{QStringLiteral("barcode")}
                                  << QStringList{QStringLiteral("Zaskrtnuti")};
    QTest::newRow("both") << QStringList{QStringLiteral("barcode"), QStringLiteral("checkbox")} << QStringList();
}

void TestRepReport::objectKindsNeedTheirComponents()
{
    QFETCH(QStringList, components);
    QFETCH(QStringList, refused);
    TemplateFolder folder(1);
    // The kinds are not passed to the report; that they exist while it is prepared is enough. The
    // vector keeps them alive to the end of the test and, being declared earlier, is destroyed
    // after the report.
    std::vector<std::unique_ptr<TrepObjectKind>> kinds;
    for (const QString& element : components)
        kinds.push_back(std::make_unique<TrepObjectKind>(nullptr, element));
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("druhy.sestava")));
    // Preparing succeeds exactly when no object is refused; one missing kind is enough to fail the
    // whole report.
    QCOMPARE(report.PrepareReport(true), refused.isEmpty());
    const QString text = report.fillDiagnostics().toString();
    // Comparing the two truth values checks both directions: a refused object must be named in the
    // message and an accepted one must not be. With barcode alone, „Zaskrtnuti“ has to appear and
    // „Kod“ has to be absent.
    for (const QString& object : {QStringLiteral("Kod"), QStringLiteral("Zaskrtnuti")})
        QVERIFY2(text.contains(u'„' + object + u'“') == refused.contains(object), qPrintable(text));
    if (!refused.isEmpty()) {
        QVERIFY2(text.contains(QStringLiteral("druhy.sestava:")) && text.contains(QStringLiteral("nenabízí")),
                 qPrintable(text));
    } else {
        QVERIFY(report.preparedReport());
        const QString dump = page::dumpPreparedReport(*report.preparedReport());
        QVERIFY2(dump.contains(QStringLiteral("Kod")) && dump.contains(QStringLiteral("Zaskrtnuti")), qPrintable(dump));
    }
}

void TestRepReport::chartComponentDrawsForTheFillThread()
{
    // The fill runs on its own thread; the chart is drawn with widgets on
    // this one while the report object keeps events flowing.
    TemplateFolder folder(1);
    // The chart component and the gradient kind must both exist before the report is prepared, as
    // the template uses both.
    TrepChartObject chart(nullptr);
    TrepObjectKind gradient(nullptr, QStringLiteral("gradient"));
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("graf.sestava")));
    QVERIFY2(report.PrepareReport(true), qPrintable(report.fillDiagnostics().toString()));
    const QString dump = page::dumpPreparedReport(*report.preparedReport());
    // The inner quotes are part of the searched text, so "20" must stand as a complete quoted
    // string and is not satisfied by a longer number such as 120.
    for (const QString& text : {QStringLiteral("\"Sezóny 2\""), QStringLiteral("\"Prodej\""), QStringLiteral("\"Léto\""),
                                QStringLiteral("\"20\""), QStringLiteral("gradient Pozadi")})
        QVERIFY2(dump.contains(text), qPrintable(text + u'\n' + dump));
}

void TestRepReport::fillLeavesTheTemplateToItsHolder()
{
    // The template's script changes Jmeno on every row while the fill runs
    // on its thread; meanwhile the program reads and edits its template.
    TemplateFolder folder(20000);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("skript.sestava")));
    // Plain pointers to objects that belong to the loaded template; they stay usable only while
    // the report keeps that template.
    auto* name = report.report().findChild<TextObject*>(QStringLiteral("Jmeno"));
    auto* footer = report.report().findChild<TextObject*>(QStringLiteral("Strankovani"));
    QVERIFY(name && footer);
    bool editedWhilePreparing = false;
    double widthSeen = 0;
    QObject::connect(&report, &TrepReport::previewOpened, &report, [&](preview::PreviewWindow* window) {
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, window, [&, window, timer] {
            auto prepared = window->preparedReport();
            // Overwritten on each tick, so after the run it holds the width seen on the last one.
            widthSeen = name->width;
            // Edits the template once, and only while pages are still being made. If the fill
            // ended before the first tick, the flag would stay false and the test would fail.
            if (prepared && !prepared->pages().finished() && !editedWhilePreparing) {
                footer->width = 150;
                editedWhilePreparing = true;
            }
            if (prepared && prepared->pages().finished()) {
                timer->stop();
                window->reject();
            }
        });
        timer->start(1);
    });
    report.ShowReport(true);
    QVERIFY(editedWhilePreparing);
    QVERIFY(report.fillDiagnostics().isEmpty());
    QVERIFY(report.preparedReport()->pages().count() > 100);
    // The script's changes must not reach the caller's template, so the width still reads 100 in
    // the last tick and after the preview has closed.
    QCOMPARE(widthSeen, 100.0);
    QCOMPARE(name->width, 100.0);
    QCOMPARE(footer->width, 150.0); // the edit stays
}

// The timer passes through three states: waiting for the first result, waiting while the page
// setup dialog is open and the result is still the first, and closing the window once a different,
// finished result has appeared.
void TestRepReport::pageSetupPreparesOnTheNewPaper()
{
    TemplateFolder folder(200);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    QSizeF before;
    QSizeF after;
    int pagesBefore = 0;
    int pagesAfter = 0;
    // Holding a share keeps the first result alive, so the new one cannot be given the same
    // address and be mistaken for it.
    std::shared_ptr<page::PreparedReport> first;
    QObject::connect(&report, &TrepReport::previewOpened, &report, [&](preview::PreviewWindow* window) {
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, window, [&, window, timer] {
            auto prepared = window->preparedReport();
            if (!prepared || !prepared->pages().finished() || !window->isVisible())
                return;
            if (prepared == first)
                return; // the page setup dialog is still open
            if (!first) {
                first = prepared;
                before = prepared->pages().page(0)->size;
                pagesBefore = prepared->pages().count();
                // Queued before the action is triggered, because the trigger opens a modal dialog
                // and this callback has to run inside that dialog's event loop. It looks for the
                // dialog up to 200 times, 10 ms apart, so for about two seconds.
                QTimer::singleShot(0, [] {
                    for (int i = 0; i < 200; ++i) {
                        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                            // The controls are picked by position: the first combo box is the
                            // paper and the second radio button the orientation. A change in the
                            // order of the dialog's controls breaks this.
                            d->findChildren<QComboBox*>().first()->setCurrentIndex(1); // A5
                            d->findChildren<QRadioButton*>().at(1)->setChecked(true);  // landscape
                            d->accept();
                            return;
                        }
                        QTest::qWait(10);
                    }
                });
                window->findChild<QAction*>(QStringLiteral("pageSetup"))->trigger();
                return;
            }
            timer->stop();
            after = prepared->pages().page(0)->size;
            pagesAfter = prepared->pages().count();
            window->reject();
        });
        timer->start(20);
    });
    report.ShowReport(true);
    QCOMPARE(before, QSizeF(210, 297));
    // A5 is 148 by 210 mm upright; landscape swaps the sides to 210 by 148. The width equals that
    // of A4, so only the height shrinks.
    QCOMPARE(after, QSizeF(210, 148));
    QVERIFY(pagesAfter > pagesBefore); // less room on A5 landscape
    // The choice made in the preview is written back to the report's template, not just to the
    // pages shown.
    QCOMPARE(report.report().pages().front()->paper, ReportPage::Paper::A5);
}

void TestRepReport::firstPageShowsBeforeALargeReportEnds()
{
    TemplateFolder folder(50000);
    TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    bool shownWhilePreparing = false;
    QObject::connect(&report, &TrepReport::previewOpened, &report, [&](preview::PreviewWindow* window) {
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, window, [&, window, timer] {
            auto prepared = window->preparedReport();
            auto* view = window->findChild<preview::PageView*>();
            // The view must already hold a page while the fill is unfinished. One such tick is
            // enough, and the flag is never cleared again.
            if (prepared && !prepared->pages().finished() && view->pageCount() > 0)
                shownWhilePreparing = true;
            if (prepared && prepared->pages().finished()) {
                timer->stop();
                window->reject();
            }
        });
        timer->start(5);
    });
    report.ShowReport(true);
    QVERIFY(shownWhilePreparing);
    QVERIFY(report.preparedReport()->pages().count() > 500);
}

void TestRepReport::quickExportWritesPdf()
{
    TemplateFolder folder(30);
    TrepReport report(nullptr);
    report.setSilent(true);
    TrepPDFExport pdfExport(nullptr);
    pdfExport.ShowProgress = false;
    QVERIFY(report.LoadFromFile(folder.path("seznam.sestava")));
    const QString pdf = folder.dir.filePath(QStringLiteral("rychly.pdf"));
    QString proposed;
    closeWhenPrepared(report, [&](preview::PreviewWindow* window) {
        // Queued first for the same reason as in the page setup test: the trigger below does not
        // return until the file dialog has been answered.
        QTimer::singleShot(0, [pdf, &proposed] {
            for (int i = 0; i < 200; ++i) {
                if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    // Read before another file is selected, since that replaces the proposed name.
                    proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
                    d->selectFile(pdf);
                    // QFileDialog makes accept protected, while it is public in QDialog. The call
                    // is virtual, so the file dialog's own version still runs.
                    static_cast<QDialog*>(d)->accept();
                    return;
                }
                QTest::qWait(10);
            }
        });
        window->findChild<QAction*>(QStringLiteral("quickExport"))->trigger();
    });
    report.ShowReport(true);
    QCOMPARE(proposed, QStringLiteral("seznam.pdf")); // named after the template
    QVERIFY(QFileInfo::exists(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Seznam osob")), qPrintable(text));
    // The last of the 30 rows shows that the export reached the end of the data.
    QVERIFY(text.contains(QStringLiteral("Šťastný Řehoř 30")));
}

// The first row stands for a link whose path is known only once the temporary folder exists. The
// second is the Linux device that can be opened but answers each write with "no space left".
void TestRepReport::pdfExportGuardsItsOutput_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("link to the template") << QStringLiteral("link") << QStringLiteral("ze kterého sestava čte");
    QTest::newRow("full device") << QStringLiteral("/dev/full") << QStringLiteral("není místo");
}

// The GUI's export writes through the same output as the command line.
void TestRepReport::pdfExportGuardsItsOutput()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("sablona.sestava"));
    {
        QFile file(templatePath);
        // "<sestava/>" is 10 bytes, so any other count means that the file was not fully written.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<sestava/>") == 10);
    }
    QString path = target;
    if (target == u"link") {
        path = dir.filePath(QStringLiteral("odkaz.pdf"));
        QVERIFY(QFile::link(templatePath, path));
    }
    // One finished A4 page without objects, built by hand; no template is loaded or filled here.
    page::PreparedReport prepared;
    prepared.pages().append(page::PreparedPage{QSizeF(210, 297), {}});
    prepared.pages().finish();
    TrepPDFExport pdfExport(nullptr);
    pdfExport.ShowProgress = false;
    // Tells the export which files the report reads. The target is a link that leads to one of
    // them, and the export has to notice that although the two paths differ.
    pdfExport.readFiles = {templatePath};
    QString error;
    QVERIFY(!pdfExport.exportToFile(prepared, path, &error, nullptr));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Read back in both rows: a refused export must leave the template as it was, which fails if
    // the file is truncated through the link before the check.
    QFile kept(templatePath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<sestava/>"));
    // The device must still be a device; an output that put a finished file in its place would
    // make this a regular file.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// A name starting with a backslash is taken as a registry-style key and goes to the platform's
// native store; any other name is the path of an ini file. The format travels as an int so that
// the column has a plain type.
void TestRepReport::settingsStore_data()
{
    QTest::addColumn<QString>("iniFile");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("pathPart");
    QTest::newRow("registry key") << "\\Software\\Sestava" << int(QSettings::NativeFormat) << "Sestava";
    QTest::newRow("nested key") << "\\Software\\Firma\\Tisk" << int(QSettings::NativeFormat) << "Firma";
    QTest::newRow("ini file") << "nastaveni.ini" << int(QSettings::IniFormat) << "nastaveni.ini";
}

void TestRepReport::settingsStore()
{
    QFETCH(QString, iniFile);
    QFETCH(int, format);
    QFETCH(QString, pathPart);
    QTemporaryDir dir;
    // Keys are used unchanged, while the ini file is placed in the temporary folder.
    const QString name = iniFile.startsWith(u'\\') ? iniFile : dir.filePath(iniFile);
    auto settings = openSettings(name);
    QCOMPARE(int(settings->format()), format);
    QVERIFY2(settings->fileName().contains(pathPart), qPrintable(settings->fileName()));
    settings->setValue(QStringLiteral("Zkouska/Hodnota"), 42);
    // Writes the value out before a second settings object, opened by the same name, reads it
    // back.
    settings->sync();
    QCOMPARE(openSettings(name)->value(QStringLiteral("Zkouska/Hodnota")).toInt(), 42);
    // The native store lies outside the temporary folder, so the test value would otherwise stay
    // after the run.
    openSettings(name)->remove(QStringLiteral("Zkouska"));
}

// With Qt Widgets in use this creates a QApplication, which the preview windows and dialogs need.
QTEST_MAIN(TestRepReport)
#include "tst_rep_report.moc"
