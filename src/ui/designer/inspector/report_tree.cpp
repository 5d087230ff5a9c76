/*
 * Mirrors the report's pages, bands and objects as tree rows and keeps the row selection and the
 * document's selection equal. A structure change rebuilds the whole tree, while a changed item
 * only has its name renewed. Selection passes through showSelection one way and takeSelection the
 * other; both set m_syncing while they work, so that the signals they raise do not start the
 * opposite one.
 */
#include "designer/inspector/report_tree.h"

#include "designer/document/designer_document.h"
#include "designer/inspector/enum_names.h"
#include "model/band.h"
#include "model/dialog_page.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"

#include <QMetaEnum>

namespace sestava::designer {

namespace {

ReportItem* itemOf(const QTreeWidgetItem* row)
{
    // The row holds a plain QObject pointer, and the cast reads the object, so the item must still
    // be alive.
    return qobject_cast<ReportItem*>(row->data(0, Qt::UserRole).value<QObject*>());
}

} // namespace

ReportTree::ReportTree(DesignerDocument& document, QWidget* parent) : QTreeWidget(parent), m_document(document)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Druh")});
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(&m_document, &DesignerDocument::structureChanged, this, &ReportTree::rebuild);
    connect(&m_document, &DesignerDocument::selectionChanged, this, &ReportTree::showSelection);
    connect(&m_document, &DesignerDocument::itemChanged, this, [this](ReportItem* item) {
        if (QTreeWidgetItem* row = rowOf(item))
            row->setText(0, item->name());
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ReportTree::takeSelection);
    rebuild();
}

void ReportTree::rebuild()
{
    // Clearing a tree with selected rows signals a selection change; without the flag,
    // takeSelection would then empty the document's selection.
    m_syncing = true;
    clear();
    Report& report = m_document.report();
    for (DialogPage* page : report.dialogPages()) {
        auto* row = new QTreeWidgetItem(this, {page->name(), kindCaption(*page)});
        row->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(page));
        addChildren(row, *page);
    }
    for (ReportPage* page : report.pages()) {
        auto* row = new QTreeWidgetItem(this, {page->name(), kindCaption(*page)});
        row->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(page));
        addChildren(row, *page);
    }
    expandAll();
    resizeColumnToContents(0);
    // The flag must be down before showSelection, which otherwise returns at once and leaves the
    // new rows unselected.
    m_syncing = false;
    showSelection();
}

void ReportTree::addChildren(QTreeWidgetItem* row, ReportItem& item)
{
    for (ReportItem* child : item.childItems<ReportItem>()) {
        QString kind = kindCaption(*child);
        // A band shows its type instead of the general caption, followed by its data set if it has
        // one: "Orders" adds " – Orders".
        if (auto* band = qobject_cast<Band*>(child)) {
            const QMetaEnum types = QMetaEnum::fromType<Band::Type>();
            kind = czechEnumName(types, types.valueToKey(int(band->type)));
            if (!band->dataSet.isEmpty())
                kind += QStringLiteral(" – ") + band->dataSet;
        }
        auto* childRow = new QTreeWidgetItem(row, {child->name(), kind});
        childRow->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(child));
        addChildren(childRow, *child);
    }
}

QTreeWidgetItem* ReportTree::rowOf(const ReportItem* item) const
{
    // The iterator takes a non-const tree, hence the cast; the search itself changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<ReportTree*>(this)); *it; ++it)
        if (itemOf(*it) == item)
            return *it;
    return nullptr;
}

void ReportTree::showSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    clearSelection();
    // A selected item without a row, such as the report itself, is passed over.
    for (ReportItem* item : m_document.selection())
        if (QTreeWidgetItem* row = rowOf(item)) {
            row->setSelected(true);
            scrollToItem(row);
        }
    m_syncing = false;
}

void ReportTree::takeSelection()
{
    if (m_syncing)
        return;
    QList<ReportItem*> items;
    for (QTreeWidgetItem* row : selectedItems())
        if (ReportItem* item = itemOf(row))
            items << item;
    // The flag keeps showSelection from clearing and scrolling the tree while the user is
    // selecting in it.
    m_syncing = true;
    m_document.setSelection(items);
    m_syncing = false;
}

} // namespace sestava::designer
