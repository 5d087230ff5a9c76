// The preview's commands: print, open/save, export, page setup, find, edit,
// outline, thumbnails, full screen and zoom.
#include "preview/page_setup_dialog.h"
#include "preview/preview_window_impl.h"

#include "page/prepared_report_file.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace sestava::preview {
namespace {

// saveReport() appends the same suffix by hand when the typed name has none, so the two must
// change together.
const QString preparedFilter = u"Připravené sestavy (*.pripravena)"_s;
// Opening and saving share this key, so either dialog starts in the folder last used by the other.
const QString lastFolderKey = u"Preview/LastFolder"_s;
const QString outlineWidthKey = u"Preview/OutlineWidth"_s;
const QString thumbnailsWidthKey = u"Preview/ThumbnailsWidth"_s;

// Copies the entries by recursion: a null parent makes top-level items, and each item then becomes
// the parent of its own children. The target page goes into Qt::UserRole and the height on it into
// Qt::UserRole + 1; the click handler in buildSidePanes() reads the same two roles and hands them
// to goToPage().
void addOutline(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<page::OutlineEntry>& entries)
{
    for (const page::OutlineEntry& e : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, e.title);
        item->setData(0, Qt::UserRole, e.page);
        item->setData(0, Qt::UserRole + 1, e.y);
        addOutline(item, tree, e.children);
    }
}

// A question with our own Czech answers; the safe answer is the default. True for `yes`.
bool ask(QWidget* parent, const QString& title, const QString& text, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(no, QMessageBox::RejectRole));
    box.exec();
    // The button itself is compared, since the result of exec() has no fixed meaning for custom
    // buttons. Esc counts as the reject button, so it answers no.
    return box.clickedButton() == yesButton;
}

} // namespace

// Returns true at once for a complete report, otherwise the user's answer. It dereferences the
// report unchecked, so callers test it earlier in the same condition. `action` is a Czech
// infinitive that completes the question.
bool PreviewWindow::Impl::confirmUnfinished(const QString& action)
{
    // The store is finished once the fill wrote its last page, a moment before the window hears of it.
    QString reason = unfinished;
    if (!report->pages().finished())
        reason = u"Příprava sestavy ještě neskončila, hotová je jen část stránek."_s;
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the reason is not
    // taken for a marker.
    return reason.isEmpty()
           || ask(&window, u"Sestava není úplná"_s,
                  u"%1\n\nChcete přesto %2 jen to, co je připraveno?"_s.arg(reason, action), u"Ano, pokračovat"_s,
                  u"Zrušit"_s);
}

// editAt() sets the flag, and a successful save clears it, so closing after a save asks nothing.
bool PreviewWindow::Impl::confirmClose()
{
    return !edited
           || ask(&window, u"Zavřít náhled"_s,
                  u"Stránky náhledu jste upravili. Po zavření náhledu se úpravy ztratí, "
                  "pokud sestavu předtím neuložíte, nevytisknete nebo nevyexportujete.\n\nZavřít náhled?"_s,
                  u"Zavřít náhled"_s, u"Zůstat v náhledu"_s);
}

void PreviewWindow::Impl::printReport()
{
    // The tests run left to right: the question about missing pages comes up only when there is a
    // page to print.
    if (report && report->pages().count() > 0 && confirmUnfinished(u"tisknout"_s))
        host.print(&window, *report, view->currentPage(), title);
}

// The file is loaded before anything else is touched, so a cancelled dialog or a failed load
// leaves the shown report and a running preparation as they were. After that the fill is stopped,
// the state belonging to the old report is reset, and the new report is shown last.
void PreviewWindow::Impl::openReport()
{
    auto store = host.settings();
    const QString path = QFileDialog::getOpenFileName(&window, u"Otevřít připravenou sestavu"_s,
                                                      store->value(lastFolderKey).toString(), preparedFilter);
    if (path.isEmpty())
        return;
    store->setValue(lastFolderKey, QFileInfo(path).absolutePath());
    QString error;
    std::unique_ptr<page::PreparedReport> opened = page::loadPreparedReport(path, &error);
    if (!opened) {
        QMessageBox::critical(&window, u"Sestavu nelze otevřít"_s, error);
        return;
    }
    // The fill's end must not touch the opened report.
    stopPreparation();
    // Has to be cleared before showReport(), which leaves the outline unfilled while a preparation
    // runs.
    preparing = false;
    progressRow->hide();
    // The opened file is its own report: its name, no template to prepare it again from.
    const QString baseName = QFileInfo(path).completeBaseName();
    // The report's own title names the window and the print job, while exports get the file name.
    // completeBaseName() drops just the last suffix: "sales.north.pripravena" gives "sales.north".
    const QString name = opened->info().title.isEmpty() ? baseName : opened->info().title;
    edited = false;
    pageSetupAction->setEnabled(false);
    pageSetupAction->setToolTip(u"Sestavu otevřenou ze souboru nelze znovu připravit na jiný papír."_s);
    setUnfinished(QString());
    setDocument(name, baseName);
    showReport(std::shared_ptr<page::PreparedReport>(std::move(opened)));
}

void PreviewWindow::Impl::saveReport()
{
    if (!report)
        return;
    auto store = host.settings();
    QString path = QFileDialog::getSaveFileName(&window, u"Uložit připravenou sestavu"_s,
                                                store->value(lastFolderKey).toString(), preparedFilter);
    if (path.isEmpty())
        return;
    store->setValue(lastFolderKey, QFileInfo(path).absolutePath());
    // A name such as "sales" becomes "sales.pripravena", while "sales.old" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pripravena"_s;
    QString error;
    // The flag is cleared on success alone, so that after a failed save closing the window still
    // asks about the edits.
    if (!page::savePreparedReport(*report, path, &error))
        QMessageBox::critical(&window, u"Sestavu nelze uložit"_s, error);
    else
        edited = false;
}

void PreviewWindow::Impl::exportAs(const QString& formatId)
{
    if (report && report->pages().count() > 0 && confirmUnfinished(u"exportovat"_s))
        host.exportReport(&window, *report, formatId, fileBaseName);
}

void PreviewWindow::Impl::quickExport(const QString& formatId)
{
    if (report && report->pages().count() > 0 && confirmUnfinished(u"exportovat"_s))
        host.quickExport(&window, *report, formatId, fileBaseName);
}

// Hands new paper settings to the host and runs the work given to attach() once more. Cancelling
// the dialog leaves a running preparation alone. Without a preparation the settings still reach
// the host, but the shown pages stay as they are.
void PreviewWindow::Impl::pageSetup()
{
    PageSetupDialog dialog(host.pageSettings(), &window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The worker reads the template: it has to end before the template changes.
    stopPreparation();
    host.setPageSettings(dialog.settings());
    if (!preparation || !work)
        return;
    // Prepare again with the new paper; the old pages go once the view lets them go.
    edited = false;
    // The same order as in attach(): `preparing` is set before showReport(), so the outline is not
    // read while the worker writes it, and the report is fetched after start().
    preparationStarted();
    preparation->start(work);
    showReport(preparation->preparedReport());
}

// Cancels the fill and blocks until the worker is done. While `restarting` is set,
// preparationEnded() ignores the end of the run; otherwise a run stopped before its first page
// would close the window.
void PreviewWindow::Impl::stopPreparation()
{
    if (!preparation)
        return;
    restarting = true;
    preparation->cancel();
    preparation->wait();
    restarting = false;
}

void PreviewWindow::Impl::toggleFind()
{
    // A hidden bar opens, a visible bar without the focus gets it back, and a bar that has the
    // focus closes. The last match is kept, so a reopened bar searches on from there.
    const bool show = !findBar->isVisible() || !findBar->isAncestorOf(QApplication::focusWidget());
    findBar->setVisible(show);
    if (show) {
        findText->setFocus();
        findText->selectAll();
    } else {
        view->setHighlights(-1, {});
        view->setFocus();
    }
}

// Goes page by page from the last match and wraps round the ends. `after` is the match to go past
// on the first page; on later pages -1 or INT_MAX lets any match qualify. The count + 1 steps
// visit the starting page twice, the second time for the matches skipped at first. With 3 pages
// and the last match on index 2, a forward search reads pages 2, 0, 1 and 2, so a sole match is
// found again.
void PreviewWindow::Impl::findNext(bool forward)
{
    const QString needle = findText->text();
    if (!report || needle.isEmpty())
        return;
    const int count = report->pages().count();
    // Start after (or before) the last match, else on the current page.
    int pageIndex = findPage >= 0 ? findPage : view->currentPage();
    int after = findPage >= 0 ? findIndex : (forward ? -1 : INT_MAX);
    for (int step = 0; step <= count; ++step) {
        auto pageData = report->pages().page(pageIndex);
        if (pageData) {
            const auto matches = findOnPage(*pageData, pageIndex, *report, needle, Qt::CaseInsensitive);
            // Forward takes the lowest index above `after`, backward the highest below it: with
            // four matches and `after` 2, that is 3 or 1.
            int chosen = -1;
            if (forward) {
                for (int i = 0; i < int(matches.size()) && chosen < 0; ++i)
                    if (i > after)
                        chosen = i;
            } else {
                for (int i = int(matches.size()) - 1; i >= 0 && chosen < 0; --i)
                    if (i < after)
                        chosen = i;
            }
            if (chosen >= 0) {
                findPage = pageIndex;
                findIndex = chosen;
                view->setHighlights(pageIndex, {matches[chosen].rect});
                // Leaves 20 mm of the page visible above the match: a match at 50 mm scrolls to 30
                // mm, one at 12 mm to the top of the page.
                view->goToPage(pageIndex, std::max(0.0, matches[chosen].rect.top() - 20.0));
                findStatus->setText(u"Stránka %1, výskyt %2 z %3"_s.arg(pageIndex + 1).arg(chosen + 1).arg(matches.size()));
                return;
            }
        }
        // Adding count keeps the backward step from going negative: from page 0 of 5, (0 - 1 + 5)
        // % 5 gives 4.
        pageIndex = forward ? (pageIndex + 1) % count : (pageIndex - 1 + count) % count;
        after = forward ? -1 : INT_MAX;
    }
    // With the position forgotten, the next search starts on the current page.
    findPage = findIndex = -1;
    view->setHighlights(-1, {});
    findStatus->setText(u"Text „%1“ nenalezen."_s.arg(needle));
}

void PreviewWindow::Impl::toggleEdit(bool on)
{
    view->setPickMode(on);
    // Removing the suffix first keeps it from being added twice. setDocument() appends the same
    // text, so both places must agree.
    window.setWindowTitle(window.windowTitle().remove(u" – úpravy"_s) + (on ? u" – úpravy"_s : QString()));
}

void PreviewWindow::Impl::editAt(int pageIndex, QPointF pointMm)
{
    if (!report)
        return;
    auto pageData = report->pages().page(pageIndex);
    if (!pageData)
        return;
    const std::optional<int> itemIndex = textItemAt(*pageData, pointMm);
    if (!itemIndex)
        return;
    // The edit goes into a copy of the page, and the whole page is put back only after the dialog
    // is accepted.
    page::PreparedPage changed = *pageData;
    // Relies on textItemAt() giving the index of a TextItem; std::get throws for any other kind.
    // The reference points into `changed`, so it must not be used after the move below.
    auto& item = std::get<page::TextItem>(changed.items[*itemIndex]);
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(&window, u"Upravit text"_s,
                                                        u"Text objektu %1:"_s.arg(item.object),
                                                        itemText(item, *report), &ok);
    if (!ok)
        return;
    replaceItemText(item, text, *report);
    report->pages().replace(pageIndex, std::move(changed));
    edited = true;
    // The view caches page images, so it has to be told that this one is out of date.
    view->pageChanged(pageIndex);
    thumbnailModel->pageChanged(pageIndex);
}

void PreviewWindow::Impl::toggleOutline(bool on)
{
    outline->setVisible(on);
    if (!on)
        return;
    // Wide enough for the entries (indented as deep as they go), within a third of the window.
    const int content = static_cast<const QAbstractItemView*>(outline)->sizeHintForColumn(0) + 2 * outline->frameWidth()
                        + outline->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    // In a window 1000 wide the limit is 333: content of 90 opens at 160, 250 at 250 and 500 at
    // 333. The inner max keeps the upper bound from falling below 160 in a narrow window, which
    // std::clamp requires.
    openPane(outline, outlineWidthKey, std::clamp(content, 160, std::max(160, window.width() / 3)));
}

void PreviewWindow::Impl::toggleThumbnails(bool on)
{
    thumbnails->setVisible(on);
    if (!on)
        return;
    // A thumbnail of either orientation is thumbnailWidth wide.
    const int content = thumbnails->iconSize().width() + 4 * thumbnails->spacing() + 2 * thumbnails->frameWidth()
                        + thumbnails->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    openPane(thumbnails, thumbnailsWidthKey, content);
}

// A width stored by rememberPaneWidths() wins over the computed one; a missing key reads as 0. The
// other pane keeps its size and the page view gets the rest, but at least 100. Sizes 0, 150, 850
// with the outline opening at 200 become 200, 150, 650.
void PreviewWindow::Impl::openPane(QWidget* pane, const QString& widthKey, int contentWidth)
{
    const int stored = host.settings()->value(widthKey).toInt();
    const int width = stored > 0 ? stored : contentWidth;
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(pane);
    const int viewIndex = splitter->indexOf(view);
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    sizes[index] = width;
    int others = 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != viewIndex)
            others += sizes[i];
    sizes[viewIndex] = std::max(100, total - others);
    splitter->setSizes(sizes);
}

// Runs on splitterMoved, which comes from moving a handle and not from setSizes(), so the widths
// openPane() computes are not stored as the user's choice.
void PreviewWindow::Impl::rememberPaneWidths()
{
    // The width the user gave a pane is kept for the next preview.
    auto store = host.settings();
    if (outline->isVisible())
        store->setValue(outlineWidthKey, outline->width());
    if (thumbnails->isVisible())
        store->setValue(thumbnailsWidthKey, thumbnails->width());
}

void PreviewWindow::Impl::toggleFullScreen(bool on)
{
    // Without this test, a repeated switch to full screen would overwrite the remembered state,
    // and a window that was maximized before could not return to that.
    if (on == window.isFullScreen())
        return;
    if (on) {
        stateBeforeFullScreen = window.windowState();
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    } else {
        window.setWindowState(stateBeforeFullScreen & ~Qt::WindowFullScreen);
    }
}

void PreviewWindow::Impl::askZoom()
{
    bool ok = false;
    const int percent = QInputDialog::getInt(&window, u"Zvětšení"_s, u"Zvětšení v procentech:"_s,
                                             qRound(view->zoom() * 100), 10, 800, 10, &ok);
    if (ok)
        view->setZoom(percent / 100.0);
}

void PreviewWindow::Impl::fillOutline()
{
    // Both showReport() and preparationEnded() lead here, so old entries go first or they would
    // show twice.
    outline->clear();
    if (report)
        addOutline(nullptr, outline, report->outline());
    outline->expandToDepth(0);
    // Entries arrive with the end of the fill: widen the open pane to them.
    if (outline->isVisible())
        toggleOutline(true);
}

} // namespace sestava::preview
