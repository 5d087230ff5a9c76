// The preview's commands: print, open/save, export, page setup, find, edit,
// outline, thumbnails, full screen and zoom.
#include "preview/page_setup_dialog.h"
#include "preview/preview_window_impl.h"

#include "page/prepared_report_file.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace sestava::preview {
namespace {

const QString preparedFilter = u"Připravené sestavy (*.pripravena)"_s;
const QString lastFolderKey = u"Preview/LastFolder"_s;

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

} // namespace

void PreviewWindow::Impl::printReport()
{
    if (report && report->pages().count() > 0)
        host.print(&window, *report, view->currentPage());
}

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
    if (preparation)
        preparation->cancel();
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
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pripravena"_s;
    QString error;
    if (!page::savePreparedReport(*report, path, &error))
        QMessageBox::critical(&window, u"Sestavu nelze uložit"_s, error);
}

void PreviewWindow::Impl::exportAs(const QString& formatId)
{
    if (report && report->pages().count() > 0)
        host.exportReport(&window, *report, formatId);
}

void PreviewWindow::Impl::quickExport()
{
    if (report && report->pages().count() > 0)
        host.quickExport(&window, *report);
}

void PreviewWindow::Impl::pageSetup()
{
    PageSetupDialog dialog(host.pageSettings(), &window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    host.setPageSettings(dialog.settings());
    if (!preparation || !work)
        return;
    // Prepare again with the new paper; the old pages go once the view lets them go.
    preparationStarted();
    preparation->start(work);
    showReport(preparation->preparedReport());
}

void PreviewWindow::Impl::toggleFind()
{
    const bool show = !findBar->isVisible() || !findText->hasFocus();
    findBar->setVisible(show);
    if (show) {
        findText->setFocus();
        findText->selectAll();
    } else {
        view->setHighlights(-1, {});
        view->setFocus();
    }
}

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
                view->goToPage(pageIndex, std::max(0.0, matches[chosen].rect.top() - 20.0));
                findStatus->setText(u"Stránka %1"_s.arg(pageIndex + 1));
                return;
            }
        }
        pageIndex = forward ? (pageIndex + 1) % count : (pageIndex - 1 + count) % count;
        after = forward ? -1 : INT_MAX;
    }
    findPage = findIndex = -1;
    view->setHighlights(-1, {});
    findStatus->setText(u"Text „%1“ nenalezen."_s.arg(needle));
}

void PreviewWindow::Impl::toggleEdit(bool on)
{
    view->setPickMode(on);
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
    page::PreparedPage changed = *pageData;
    auto& item = std::get<page::TextItem>(changed.items[*itemIndex]);
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(&window, u"Upravit text"_s,
                                                        u"Text objektu %1:"_s.arg(item.object),
                                                        itemText(item, *report), &ok);
    if (!ok)
        return;
    replaceItemText(item, text, *report);
    report->pages().replace(pageIndex, std::move(changed));
    view->pageChanged(pageIndex);
    thumbnailModel->pageChanged(pageIndex);
}

void PreviewWindow::Impl::toggleOutline(bool on)
{
    outline->setVisible(on);
}

void PreviewWindow::Impl::toggleThumbnails(bool on)
{
    thumbnails->setVisible(on);
}

void PreviewWindow::Impl::toggleFullScreen(bool on)
{
    if (on)
        window.showFullScreen();
    else
        window.showMaximized();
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
    outline->clear();
    if (report)
        addOutline(nullptr, outline, report->outline());
    outline->expandToDepth(0);
}

} // namespace sestava::preview
