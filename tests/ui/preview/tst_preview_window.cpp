/*
 * Drives the preview window as a user and a host program would, by triggering actions and widgets
 * found by object name, then checks the window, the page view, the fake host's records and the
 * prepared report. Tests of finished reports go through OpenPreview. Tests of preparation attach a
 * fill function to a PreviewWindow themselves, and that function runs beside the test on another
 * thread. A modal dialog holds up the call that opens it, so its handler has to be queued with
 * onNextModal before the action is triggered. Page indexes count from 0, while the navigator shows
 * numbers from 1.
 */
#include "preview_fixture.h"

#include "page/page_dump.h"
#include "preview/page_view.h"
#include "preview/preview_window.h"
#include "preview/text_search.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace sestava;
using namespace sestava::preview;
using namespace sestava::preview::testing;


class TestPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void hasTheTwelveButtonsAt100Percent();
    void buttonsFollowTheSettings();
    void buttonsReachTheHost_data();
    void buttonsReachTheHost();
    void navigatorMoves();
    void zoomChangesScale();
    void findHighlightsTheRightPage();
    void findReportsMissingText();
    void pageSetupPreparesAgain();
    void editChangesTheStoredText();
    void saveAndOpenGiveTheSameReport();
    void openingADamagedFileSaysSo();
    void streamingShowsFirstPageBeforeTheEnd();
    void cancelWithoutPagesCloses();
    void cancelKeepsPreparedPages();
};

void TestPreviewWindow::hasTheTwelveButtonsAt100Percent()
{
    OpenPreview p(numberedReport(3));
    // Eleven of the twelve are actions. The navigator is a widget, so it is looked up separately
    // after the loop.
    for (const char* name : {"print", "open", "save", "export", "zoom", "find", "outline", "pageSetup", "tools",
                             "edit", "quickExport"}) {
        QAction* a = p.action(name);
        // QVERIFY2 leaves the test when the action is missing, so the next line never dereferences
        // null; the name tells which one failed.
        QVERIFY2(a, name);
        QVERIFY2(a->isVisible(), name);
    }
    QVERIFY(p.window.findChild<QWidget*>(QStringLiteral("navigator"))->isVisible());
    QCOMPARE(p.window.zoom(), 1.0);
    // The export menu lists what the host registers.
    auto* menu = p.window.findChild<QMenu*>(QStringLiteral("exportMenu"));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("PDF soubor"));
}

void TestPreviewWindow::buttonsFollowTheSettings()
{
    PreviewSettings settings;
    // The buttons are flags: what is not listed must be hidden, as export and edit are checked to
    // be below.
    settings.buttons = PrintButton | NavigatorButton;
    settings.outlineVisible = true;
    OpenPreview p(numberedReport(2), settings);
    QVERIFY(p.action("print")->isVisible());
    QVERIFY(!p.action("export")->isVisible());
    QVERIFY(!p.action("edit")->isVisible());
    QVERIFY(p.window.findChild<QWidget*>(QStringLiteral("outlinePane"))->isVisible());
    QVERIFY(!p.window.findChild<QWidget*>(QStringLiteral("thumbnailPane"))->isVisible());
}

void TestPreviewWindow::buttonsReachTheHost_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    // The expected text is the kind of call plus its detail. For print that is the page index 1
    // set by goToPage(1); for quick export it is the number of calls.
    QTest::newRow("print") << "print" << "print 1";
    QTest::newRow("quick export") << "quickExport" << "quick 1";
    QTest::newRow("export html") << "export_html" << "export html";
}

void TestPreviewWindow::buttonsReachTheHost()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);
    OpenPreview p(numberedReport(3));
    p.view()->goToPage(1);
    // Actions in the export menu are found by object name just like those on the toolbar, so one
    // lookup serves all three rows.
    p.window.findChild<QAction*>(action)->trigger();
    QString got;
    // Turns whatever the fake host recorded into one string. If nothing reached the host, got
    // stays empty and the comparison fails.
    if (!p.host.printed.isEmpty())
        got = QStringLiteral("print %1").arg(p.host.printed.first());
    else if (p.host.quickExports)
        got = QStringLiteral("quick %1").arg(p.host.quickExports);
    else if (!p.host.exported.isEmpty())
        got = QStringLiteral("export ") + p.host.exported.first();
    QCOMPARE(got, expected);
}

void TestPreviewWindow::navigatorMoves()
{
    OpenPreview p(numberedReport(5));
    auto* total = p.window.findChild<QLabel*>(QStringLiteral("pageTotal"));
    auto* number = p.window.findChild<QLineEdit*>(QStringLiteral("pageNumber"));
    QCOMPARE(total->text(), QStringLiteral("/ 5"));
    QCOMPARE(number->text(), QStringLiteral("1"));

    // Clicks a navigator button and returns the resulting page index. In the five-page report the
    // clicks go 0 to 1, to 4, to 3 and back to 0.
    auto click = [&](const char* name) {
        p.window.findChild<QToolButton*>(QString::fromLatin1(name))->click();
        return p.window.currentPage();
    };
    QCOMPARE(click("nextPage"), 1);
    QCOMPARE(number->text(), QStringLiteral("2"));
    QCOMPARE(click("lastPage"), 4);
    QCOMPARE(click("previousPage"), 3);
    QCOMPARE(click("firstPage"), 0);
    // setText alone does not move the view; Return commits the number. The typed 3 is page index
    // 2.
    number->setText(QStringLiteral("3"));
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(p.window.currentPage(), 2);
    QTest::keyClick(p.view(), Qt::Key_End);
    QCOMPARE(p.window.currentPage(), 4);
    QTest::keyClick(p.view(), Qt::Key_PageUp);
    QCOMPARE(p.window.currentPage(), 3);
}

void TestPreviewWindow::zoomChangesScale()
{
    OpenPreview p(numberedReport(2));
    // Measured at 100 percent, as the base for the doubled values below.
    const double at100 = p.view()->pixelsPerMm();
    const int width100 = p.view()->pageRect(0).width();
    p.view()->setZoom(2.0);
    QCOMPARE(p.window.zoom(), 2.0);
    QVERIFY(qAbs(p.view()->pixelsPerMm() - 2 * at100) < 1e-9);
    // Page rectangles are in whole pixels, so doubling a rounded width may be off by one.
    QVERIFY(qAbs(p.view()->pageRect(0).width() - 2 * width100) <= 1);

    // Whole page fits the view's height.
    p.view()->setFitMode(PageView::FitMode::WholePage);
    QVERIFY(p.view()->pageRect(0).height() <= p.view()->viewport()->height());
    // Two pages stand side by side.
    p.view()->setFitMode(PageView::FitMode::TwoPages);
    // Equal tops mean that the second page is in the same row, not below the first.
    QCOMPARE(p.view()->pageRect(1).top(), p.view()->pageRect(0).top());

    // Ctrl+wheel zooms in.
    p.view()->setZoom(1.0);
    // An angle delta of 120 is one notch of an ordinary mouse wheel. The event goes to the
    // viewport because that is the widget a scroll area receives wheel events through.
    QWheelEvent wheel(QPointF(50, 50), p.view()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.view()->viewport(), &wheel);
    QVERIFY(p.window.zoom() > 1.0);
}

void TestPreviewWindow::findHighlightsTheRightPage()
{
    // The searched word is on page index 4, so a correct search has to leave the first page.
    auto report = numberedReport(6, 4);
    OpenPreview p(report);
    p.action("find")->trigger();
    auto* text = p.window.findChild<QLineEdit*>(QStringLiteral("findText"));
    QVERIFY(text->isVisible());
    // The box is given the word in lower case, while the direct search below uses a capital and
    // ignores case.
    text->setText(QStringLiteral("hledané"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(p.window.currentPage(), 4);

    // The highlight covers the word where the runs put it.
    auto page = report->pages().page(4);
    const auto matches = findOnPage(*page, 4, *report, QStringLiteral("Hledané"), Qt::CaseInsensitive);
    // Has to come before matches[0] is used: on any other count QCOMPARE leaves the test.
    QCOMPARE(matches.size(), size_t(1));
    const QRectF box = std::get<page::TextItem>(page->items[0]).box;
    QVERIFY(box.intersects(matches[0].rect));
    QVERIFY(matches[0].rect.left() > box.left() + 10); // after "Strana 5 "
}

void TestPreviewWindow::findReportsMissingText()
{
    OpenPreview p(numberedReport(3));
    p.action("find")->trigger();
    auto* text = p.window.findChild<QLineEdit*>(QStringLiteral("findText"));
    text->setText(QStringLiteral("není tam"));
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(p.window.findChild<QLabel*>(QStringLiteral("findStatus"))->text().contains(QStringLiteral("nenalezen")));
    // A failed search must not move the reader away from the first page.
    QCOMPARE(p.window.currentPage(), 0);
}

void TestPreviewWindow::pageSetupPreparesAgain()
{
    // The host is declared before the window so that it is destroyed after it; the window calls it
    // while it lives.
    FakeHost host;
    PreviewWindow window(host, {});
    ReportPreparation preparation;
    // Atomic because the fill function increments it on the preparation's thread while the test
    // reads it here.
    std::atomic<int> runs{0};
    window.attach(preparation, [&](page::PreparedReport& out, std::atomic<bool>&, Diagnostics&) {
        ++runs;
        // The paper follows the host's page settings, as a fill would.
        const QSizeF size = host.pages.landscape ? host.pages.paperSize.transposed() : host.pages.paperSize;
        out.pages().append(textPage(out, QStringLiteral("Strana"), size));
        return true;
    });
    // The pages are complete only once the fill has returned, so wait before reading them.
    preparation.wait();
    QCOMPARE(window.preparedReport()->pages().page(0)->size, QSizeF(210, 297));

    // Queued before the trigger below, which opens the dialog this handler fills in.
    onNextModal<QDialog>([](QDialog* d) {
        d->findChildren<QComboBox*>().first()->setCurrentIndex(1); // A5
        d->findChildren<QRadioButton*>().at(1)->setChecked(true);  // landscape
        d->accept();
    });
    window.findChild<QAction*>(QStringLiteral("pageSetup"))->trigger();
    // Accepting the dialog starts a second preparation, which must end before the runs and the new
    // page size are checked.
    preparation.wait();
    QCOMPARE(host.pageSetups, 1);
    QCOMPARE(host.pages.paperName, QStringLiteral("A5"));
    // One run came from attach and one from the accepted page setup.
    QCOMPARE(runs.load(), 2);
    // A5 is 148 by 210 mm upright; turned to landscape it becomes 210 by 148.
    QCOMPARE(window.preparedReport()->pages().page(0)->size, QSizeF(210, 148));
}

void TestPreviewWindow::editChangesTheStoredText()
{
    auto report = numberedReport(2);
    OpenPreview p(report);
    p.action("edit")->trigger();
    // Edit is a mode that stays on: the trigger only checks the action, and the later click on the
    // page opens the input dialog.
    QVERIFY(p.action("edit")->isChecked());
    onNextModal<QInputDialog>([](QInputDialog* d) {
        QCOMPARE(d->textValue(), QStringLiteral("Strana 1"));
        d->setTextValue(QStringLiteral("Opravený text"));
        d->accept();
    });
    // Click inside the text's box (20 mm + a bit from the page's corner).
    const QRect r = p.view()->pageRect(0);
    // Converts millimetres on the page to viewport pixels at the current zoom. At 4 pixels per
    // millimetre the point is 100 pixels right and 96 down from the page's corner.
    const double ppm = p.view()->pixelsPerMm();
    const QPoint at = r.topLeft() + QPoint(qRound(25 * ppm), qRound(24 * ppm));
    QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, {}, at);
    // Polls the dump while events are processed, since the edit need not be finished when the
    // click returns.
    QTRY_VERIFY(page::dumpPreparedReport(*report).contains(QStringLiteral("Opravený text")));
    // The closing quote, as the dump writes it, ties the match to a text that ends right after the
    // 1.
    QVERIFY(!page::dumpPreparedReport(*report).contains(QStringLiteral("Strana 1\"")));
}

void TestPreviewWindow::saveAndOpenGiveTheSameReport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ulozena.pripravena"));
    auto report = numberedReport(4, 2);
    // Taken before the window opens the report, so the comparison at the end covers the whole way
    // through saving and loading.
    const QString before = page::dumpPreparedReport(*report);
    OpenPreview p(report);
    onNextModal<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(path);
        // QFileDialog::accept is protected; called through QDialog, the same virtual function is
        // public.
        static_cast<QDialog*>(d)->accept();
    });
    p.action("save")->trigger();
    QVERIFY(QFileInfo::exists(path));
    // The next open or save starts in the same folder.
    QCOMPARE(p.host.settings()->value(QStringLiteral("Preview/LastFolder")).toString(), dir.path());

    // Starts with a single page, so four pages afterwards can only have come from the opened file.
    OpenPreview other(numberedReport(1));
    onNextModal<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    });
    other.action("open")->trigger();
    QCOMPARE(other.window.preparedReport()->pages().count(), 4);
    QCOMPARE(page::dumpPreparedReport(*other.window.preparedReport()), before);
}

void TestPreviewWindow::openingADamagedFileSaysSo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poskozena.pripravena"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("SESTPRIP\x01\x00garbage");
    file.close();
    OpenPreview p(numberedReport(2));
    QString shown;
    onNextModal<QFileDialog>([&](QFileDialog* d) {
        // Queued from inside the file dialog's handler, because the message box appears only after
        // that dialog is accepted.
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    });
    p.action("open")->trigger();
    QVERIFY2(shown.contains(QStringLiteral("poškozený")), qPrintable(shown));
    QCOMPARE(p.window.preparedReport()->pages().count(), 2); // the shown report stays
}

void TestPreviewWindow::streamingShowsFirstPageBeforeTheEnd()
{
    FakeHost host;
    PreviewWindow window(host, {});
    window.show();
    ReportPreparation preparation;
    // Holds the fill function after its first page, which makes the half-prepared state last as
    // long as the test needs it.
    QSemaphore firstShown;
    window.attach(preparation, [&](page::PreparedReport& out, std::atomic<bool>&, Diagnostics&) {
        out.pages().append(textPage(out, QStringLiteral("Strana 1")));
        firstShown.acquire(); // the rest waits until the test saw page 1
        for (int i = 2; i <= 20; ++i)
            out.pages().append(textPage(out, QStringLiteral("Strana %1").arg(i)));
        return true;
    });
    auto* view = window.findChild<PageView*>();
    // QTRY_COMPARE keeps events running, so that the view can learn of the page appended on the
    // other thread.
    QTRY_COMPARE(view->pageCount(), 1);
    QVERIFY(preparation.isRunning());
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("progressRow"))->isVisible());
    // Lets the fill go on. Without it the function would stay blocked in acquire and the
    // preparation would never finish.
    firstShown.release();
    QSignalSpy finished(&preparation, &ReportPreparation::finished);
    QVERIFY(finished.wait(5000));
    // The first page plus the nineteen from the loop over 2 to 20.
    QCOMPARE(view->pageCount(), 20);
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("progressRow"))->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("pageTotal"))->text(), QStringLiteral("/ 20"));
}

void TestPreviewWindow::cancelWithoutPagesCloses()
{
    FakeHost host;
    PreviewWindow window(host, {});
    window.show();
    ReportPreparation preparation;
    // Appends nothing and only polls the cancel flag every 5 ms, so the window has no page to show
    // when it is cancelled.
    window.attach(preparation, [](page::PreparedReport&, std::atomic<bool>& cancel, Diagnostics&) {
        while (!cancel)
            QThread::msleep(5);
        return false;
    });
    // QDialog emits rejected when it is dismissed, so the signal stands for the window closing.
    // The spy must exist before the click.
    QSignalSpy closed(&window, &QDialog::rejected);
    window.findChild<QPushButton*>(QStringLiteral("cancelPreparation"))->click();
    QVERIFY(closed.wait(5000));
}

void TestPreviewWindow::cancelKeepsPreparedPages()
{
    FakeHost host;
    PreviewWindow window(host, {});
    window.show();
    ReportPreparation preparation;
    window.attach(preparation, [](page::PreparedReport& out, std::atomic<bool>& cancel, Diagnostics&) {
        for (int i = 1; i <= 3; ++i)
            out.pages().append(textPage(out, QStringLiteral("Strana %1").arg(i)));
        // Keeps the preparation running with three pages done until the flag is set; false then
        // reports that it did not complete.
        while (!cancel)
            QThread::msleep(5);
        return false;
    });
    auto* view = window.findChild<PageView*>();
    // Cancelling before the view has the pages could end as in the test without pages, so wait for
    // all three first.
    QTRY_COMPARE(view->pageCount(), 3);
    QSignalSpy finished(&preparation, &ReportPreparation::finished);
    window.findChild<QPushButton*>(QStringLiteral("cancelPreparation"))->click();
    QVERIFY(finished.wait(5000));
    // Unlike a cancel with nothing prepared, this one leaves the window open with its pages.
    QVERIFY(window.isVisible());
    QCOMPARE(view->pageCount(), 3);
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_preview_window.moc"
