// The preview's toolbar and panes as a user meets them: icons on every
// desktop, the navigator in one piece, the zoom shown and typed, side panes
// wide enough for their content, full screen with F11 and back with Esc.
#include "preview_fixture.h"

#include "icons/icons.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace sestava;
using namespace sestava::preview;
using namespace sestava::preview::testing;

namespace {

// Whether the icon draws something at toolbar size.
bool drawsSomething(const QIcon& icon)
{
    const QImage image = icon.pixmap(24, 24).toImage();
    // An icon without any picture gives a null pixmap and so a null image, which counts as drawing
    // nothing.
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// The first title is the longest one; panesOpenWideEnough() repeats it word for word to measure
// the width, so change both together.
std::shared_ptr<page::PreparedReport> reportWithOutline()
{
    auto report = numberedReport(3);
    report->outline().push_back({QStringLiteral("České Budějovice – pobočka Lannova třída"), 0, 0, {}});
    report->outline().push_back({QStringLiteral("Brno"), 1, 0, {{QStringLiteral("Brno – Královo Pole, Palackého"), 1, 20, {}}}});
    return report;
}

} // namespace

// Each test opens its own window and store. The icon theme name is global to the process, though,
// and stays set for the tests that run later.
class TestPreviewToolbar : public QObject {
    Q_OBJECT
private slots:
    void everyButtonHasAnIconWithoutATheme();
    void exportMenusListTheFormatsWithIcons();
    void navigatorIsOnePiece();
    void zoomIsShownAndTyped_data();
    void zoomIsShownAndTyped();
    void panesOpenWideEnough();
    void paneWidthIsRemembered();
    void fullScreenHasItsKeys();
};

void TestPreviewToolbar::everyButtonHasAnIconWithoutATheme()
{
    // A plain window manager: no icon theme at all.
    QIcon::setThemeName(QStringLiteral("zadne-tema"));
    OpenPreview p(numberedReport(2));
    // Actions owned by the tool bar itself are passed over below: QToolBar::addWidget() makes such
    // an action for an embedded widget, and it carries no icon. The navigator's buttons are
    // checked by name instead.
    const auto* toolBar = p.window.findChild<QToolBar*>();
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator() || !action->isVisible() || qobject_cast<QToolBar*>(action->parent()))
            continue;
        QVERIFY2(drawsSomething(action->icon()), qPrintable(action->objectName()));
    }
    for (const char* name : {"thumbnails", "fullScreen"})
        QVERIFY2(drawsSomething(p.action(name)->icon()), name);
    for (const char* name : {"firstPage", "previousPage", "nextPage", "lastPage"})
        QVERIFY2(drawsSomething(p.child<QToolButton>(name)->icon()), name);
    for (const char* name : {"findPrevious", "findNext"})
        QVERIFY2(drawsSomething(p.child<QPushButton>(name)->icon()), name);
    // Every command of the window and its menus, the zoom menu's too.
    for (const QAction* action : p.window.findChildren<QAction*>()) {
        // Separators and actions without a text are no commands a user can read in a menu, so they
        // need no icon.
        if (!action->isSeparator() && !action->text().isEmpty())
            QVERIFY2(drawsSomething(action->icon()), qPrintable(action->text()));
    }
}

// The export menu and quick export's menu list the host's formats in its
// order, each with an icon that draws without a theme; quick export's
// button writes the first one.
void TestPreviewToolbar::exportMenusListTheFormatsWithIcons()
{
    QIcon::setThemeName(QStringLiteral("zadne-tema"));
    OpenPreview p(numberedReport(2));
    for (const char* menuName : {"exportMenu", "quickExportMenu"}) {
        auto* menu = p.child<QMenu>(menuName);
        // Checked before use, as findChild() gives null when no menu has this name.
        QVERIFY2(menu, menuName);
        QStringList ids;
        for (QAction* item : menu->actions()) {
            ids << item->objectName();
            QVERIFY2(drawsSomething(item->icon()), qPrintable(item->objectName()));
            QVERIFY(!item->text().isEmpty());
        }
        // The item names follow from the menu's name: "quickExportMenu" loses "Menu" and gains an
        // underscore, so its items are "quickExport_pdf" and "quickExport_html".
        const QString prefix = QString::fromLatin1(menuName).remove(QStringLiteral("Menu")) + u'_';
        QCOMPARE(ids, (QStringList{prefix + QStringLiteral("pdf"), prefix + QStringLiteral("html")}));
    }
    // HTML is chosen from the menu first, and the button must still write PDF afterwards: a choice
    // in the menu does not change the button's format.
    p.action("quickExport_html")->trigger();
    p.action("quickExport")->trigger();
    QCOMPARE(p.host.quickFormats, (QStringList{QStringLiteral("html"), QStringLiteral("pdf")}));
    // A suffix that no format of the host uses, even an unknown one, must still get an icon that
    // draws.
    for (const char* suffix : {"xlsx", "txt", "neznamy"})
        QVERIFY2(drawsSomething(icons::fileTypeIcon(QString::fromLatin1(suffix))), suffix);
}

void TestPreviewToolbar::navigatorIsOnePiece()
{
    // The wide window leaves the tool bar room to spare, which the navigator must not spread into.
    OpenPreview p(numberedReport(2), {}, {1600, 1000});
    QApplication::processEvents();
    auto* nav = p.child("navigator");
    const QRect total = p.child("pageTotal")->geometry();
    const QRect next = p.child("nextPage")->geometry();
    // right() is the last pixel inside the widget, so two touching widgets differ by 1. A total
    // ending at 199 and a button starting at 205 give 6, which passes.
    QVERIFY2(next.left() - total.right() < 16, qPrintable(QStringLiteral("%1 px").arg(next.left() - total.right())));
    QVERIFY(nav->width() < 400);
}

void TestPreviewToolbar::zoomIsShownAndTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("shown");
    QTest::newRow("percent") << "150" << 1.5 << "150 %";
    QTest::newRow("with sign") << "75 %" << 0.75 << "75 %";
    // A negative zoom marks a row that names a fit mode instead of a factor.
    QTest::newRow("mode") << "Celá stránka" << -1.0 << "Celá stránka";
    // Text that is neither a number nor a mode leaves the zoom at 1.0, and the box goes back to
    // "100 %".
    QTest::newRow("nonsense") << "hodně" << 1.0 << "100 %";
}

void TestPreviewToolbar::zoomIsShownAndTyped()
{
    QFETCH(QString, typed);
    QFETCH(double, zoom);
    QFETCH(QString, shown);
    OpenPreview p(numberedReport(2));
    auto* box = p.child<QComboBox>("zoomBox");
    QCOMPARE(box->currentText(), QStringLiteral("100 %"));
    box->lineEdit()->setText(typed);
    // Setting the text alone does not commit it; Return does, as it would for a user.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    if (zoom > 0)
        QCOMPARE(p.window.zoom(), zoom);
    else
        QCOMPARE(p.view()->fitMode(), PageView::FitMode::WholePage);
    QCOMPARE(box->currentText(), shown);
    // The wheel's zoom shows too.
    p.view()->setZoom(2.0);
    // This zoom is set on the view and bypasses the box, so the box can show it only by following
    // the view.
    QCOMPARE(box->currentText(), QStringLiteral("200 %"));
}

void TestPreviewToolbar::panesOpenWideEnough()
{
    OpenPreview p(reportWithOutline(), {}, {1600, 1000});
    p.action("outline")->trigger();
    p.action("thumbnails")->trigger();
    QApplication::processEvents();
    auto* outline = p.child<QTreeWidget>("outlinePane");
    const QFontMetrics metrics(outline->font());
    const int longest = metrics.horizontalAdvance(QStringLiteral("České Budějovice – pobočka Lannova třída"));
    // The viewport is measured because frame and scroll bar take part of the pane's own width. It
    // must be wider than the bare text, since the tree indents its items.
    QVERIFY2(outline->viewport()->width() > longest, qPrintable(QString::number(outline->width())));
    auto* thumbnails = p.child<QListView>("thumbnailPane");
    QVERIFY2(thumbnails->viewport()->width() >= thumbnails->iconSize().width() + 8,
             qPrintable(QString::number(thumbnails->width())));
    // Both panes are open here, and the page view must still keep more than half of the 1600 px.
    QVERIFY(p.view()->width() > 800);
}

void TestPreviewToolbar::paneWidthIsRemembered()
{
    // The first preview lives until the end of the test, because the second window uses its host
    // and the settings store in it.
    auto first = std::make_unique<OpenPreview>(reportWithOutline(), PreviewSettings{}, QSize{1600, 1000});
    first->action("outline")->trigger();
    QApplication::processEvents();
    auto* splitter = first->window.findChild<QSplitter*>();
    auto* outline = first->child("outlinePane");
    const int before = outline->width();
    // The user drags the handle right of the outline 120 px further.
    QSplitterHandle* handle = splitter->handle(splitter->indexOf(outline) + 2);
    // QSplitter's handle(i) lies before widget i, so the outline's index plus two names the handle
    // after the widget that follows the outline.
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The move is built by hand so that it carries the pressed left button; the splitter handle
    // ignores a move without it.
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(120, 0), handle->mapToGlobal(grip + QPoint(120, 0)),
                     Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(120, 0));
    // The drag is 120 px; asking for more than 100 leaves 20 px of slack. The exact width is read
    // only after this wait.
    QTRY_VERIFY(outline->width() > before + 100);
    const int chosen = outline->width();

    // The next preview on the same settings store opens the pane that wide.
    PreviewSettings settings;
    settings.outlineVisible = true;
    // The first window is still open, so its pane width must already have been stored by the drag,
    // not on closing.
    PreviewWindow next(first->host, settings);
    next.showPrepared(reportWithOutline());
    // The same window size as before, so that the splitter has the same room to share out and the
    // widths can be compared exactly.
    next.resize(1600, 1000);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.findChild<QWidget*>(QStringLiteral("outlinePane"))->width(), chosen);
}

void TestPreviewToolbar::fullScreenHasItsKeys()
{
    OpenPreview p(numberedReport(2));
    // The keys go to the page view, so they have to work while the focus is in the pages. The
    // action's check mark must follow the window's state both ways.
    QTest::keyClick(p.view(), Qt::Key_F11);
    QVERIFY(p.window.windowState() & Qt::WindowFullScreen);
    QVERIFY(p.action("fullScreen")->isChecked());
    QTest::keyClick(p.view(), Qt::Key_Escape);
    QVERIFY(!(p.window.windowState() & Qt::WindowFullScreen));
    QVERIFY(!p.action("fullScreen")->isChecked());
    // Esc also closes an unedited preview, so one press in full screen must do only the first of
    // the two.
    QVERIFY(p.window.isVisible());
}

QTEST_MAIN(TestPreviewToolbar)
#include "tst_preview_toolbar.moc"
