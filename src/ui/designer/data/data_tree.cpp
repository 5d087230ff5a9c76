/*
 * Shows the report's data definitions as a tree and hands out its fields for dragging. The tree
 * holds no state of its own: rebuild() makes every row anew from the document and the field
 * catalog whenever either reports a relevant change. Learning fields runs a read through the
 * runner, and its result goes into the catalog, whose change signal brings the fields back here as
 * rows. Item roles tie rows to their objects and tell field rows from the rest.
 */
#include "designer/data/data_tree.h"

#include "designer/data/field_catalog.h"
#include "designer/data/field_drop.h"
#include "designer/data/preview_runner.h"
#include "designer/document/designer_document.h"
#include "designer/inspector/expression_check.h"
#include "icons/icons.h"
#include "model/data_items.h"
#include "model/report.h"

#include <QMenu>
#include <QToolTip>

namespace sestava::designer {

namespace {

enum Role { DataSetRole = Qt::UserRole, FieldRole, ItemRole };

// Makes a top-level heading that is enabled but can be neither selected nor dragged.
QTreeWidgetItem* branch(QTreeWidget* tree, const QString& title)
{
    auto* item = new QTreeWidgetItem(tree, {title});
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}

} // namespace

DataTree::DataTree(DesignerDocument& document, FieldCatalog& fields, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_fields(fields), m_runner(new PreviewRunner(this))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* row = itemAt(at);
        // Headings and empty space give null here, and connection rows fail the cast, so only data
        // sets and their fields get a menu.
        auto* dataSet = row ? qobject_cast<DataSetItem*>(row->data(0, ItemRole).value<QObject*>()) : nullptr;
        if (!dataSet)
            return;
        QMenu menu;
        const QString name = dataSet->name();
        // The name is captured rather than the object, as learnFields() looks the data set up by
        // name in a fresh copy.
        menu.addAction(icons::icon(QStringLiteral("find")), QStringLiteral("Zjistit pole"), this,
                       [this, name] { learnFields(name); });
        if (qobject_cast<SqlQueryDataSet*>(dataSet))
            menu.addAction(icons::icon(QStringLiteral("edit")), QStringLiteral("Upravit dotaz…"), this,
                           [this, dataSet] { emit editDataSet(dataSet); });
        menu.exec(viewport()->mapToGlobal(at));
    });
    // Handles failures only. The messages are kept for lastFault() and shown as a tooltip at the
    // widget's top left corner; a success leaves m_fault as learnFields() cleared it.
    connect(m_runner, &PreviewRunner::finished, this, [this](const DataPreview& result) {
        if (result.ok)
            return;
        QStringList messages;
        for (const Diagnostic& d : result.diagnostics.items())
            messages << d.message;
        m_fault = messages.join(u'\n');
        QToolTip::showText(mapToGlobal(QPoint(0, 0)), m_fault, this);
    });
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(&m_document, &DesignerDocument::structureChanged, this, &DataTree::rebuild);
    // Changes to other items, such as a text being dragged on a band, do not touch the tree, so
    // they cost no rebuild.
    connect(&m_document, &DesignerDocument::itemChanged, this, [this](ReportItem* item) {
        if (qobject_cast<Connection*>(item) || qobject_cast<DataSetItem*>(item) || qobject_cast<Variable*>(item))
            rebuild();
    });
    connect(&m_fields, &FieldCatalog::changed, this, &DataTree::rebuild);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        auto* dataSet = qobject_cast<DataSetItem*>(item->data(0, ItemRole).value<QObject*>());
        // Field rows carry their data set in ItemRole too; the empty FieldRole is what marks the
        // data set's own row.
        if (dataSet && item->data(0, FieldRole).toString().isEmpty())
            emit editDataSet(dataSet);
    });
    rebuild();
}

bool DataTree::isBusy() const
{
    return m_runner->isRunning();
}

// Asks for zero rows, which is enough to get the field names. The result arrives later through the
// runner's finished signal, so true means only that the read has started.
bool DataTree::learnFields(const QString& dataSet)
{
    // The copy is made here, on the calling thread, and shared with the worker's function, which
    // std::function requires to be copyable.
    auto source = std::make_shared<DataPreviewSource>(m_document.report());
    data::PasswordProvider* passwords = m_passwords;
    m_fault.clear();
    FieldCatalog* catalog = &m_fields;
    const bool started = m_runner->start([source, dataSet, passwords] {
        return source->firstRows(dataSet, {}, 0, passwords);
    });
    // Connecting after start() loses nothing, because the runner emits finished from this thread's
    // event loop. The connection is made only for a read that started and serves once; otherwise a
    // later result would be stored under this data set's name as well.
    if (started)
        connect(m_runner, &PreviewRunner::finished, this, [catalog, dataSet](const DataPreview& result) {
            if (result.ok)
                catalog->setFields(dataSet, result.fields);
        }, Qt::SingleShotConnection);
    return started;
}

// Rows hold plain pointers to report items, so this has to run after structure changes. Any
// QTreeWidgetItem pointer got earlier is invalid afterwards.
void DataTree::rebuild()
{
    clear();
    const Report& report = m_document.report();
    QTreeWidgetItem* connections = branch(this, QStringLiteral("Připojení"));
    for (Connection* connection : report.data()->connections()) {
        auto* item = new QTreeWidgetItem(connections, {connection->name()});
        item->setData(0, ItemRole, QVariant::fromValue<QObject*>(connection));
    }
    QTreeWidgetItem* dataSets = branch(this, QStringLiteral("Datové sady"));
    for (DataSetItem* dataSet : report.data()->dataSets()) {
        auto* item = new QTreeWidgetItem(dataSets, {dataSet->name()});
        item->setData(0, ItemRole, QVariant::fromValue<QObject*>(dataSet));
        item->setToolTip(0, QStringLiteral("Dvojklikem otevřete dotaz; pole přetáhněte na pás."));
        for (const QString& field : m_fields.fields(dataSet->name())) {
            auto* fieldItem = new QTreeWidgetItem(item, {field});
            fieldItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            // The row points at its data set, so the context menu works on fields as well; the two
            // roles below are what fieldItem() and mimeData() read.
            fieldItem->setData(0, ItemRole, QVariant::fromValue<QObject*>(dataSet));
            fieldItem->setData(0, DataSetRole, dataSet->name());
            fieldItem->setData(0, FieldRole, field);
        }
        item->setExpanded(true);
    }
    const ExpressionNames names = expressionNames(report);
    QTreeWidgetItem* variables = branch(this, QStringLiteral("Proměnné"));
    for (const QString& name : names.variables)
        new QTreeWidgetItem(variables, {name});
    QTreeWidgetItem* values = branch(this, QStringLiteral("Hodnoty sestavy"));
    for (const QString& name : names.builtIns)
        new QTreeWidgetItem(values, {name});
    QTreeWidgetItem* functions = branch(this, QStringLiteral("Funkce"));
    for (const QString& name : names.functions)
        new QTreeWidgetItem(functions, {name});
    // Undoes the expansion set by branch(), so this list starts closed.
    functions->setExpanded(false);
}

// Text alone is not enough: two data sets may both have a field "id", and a variable may share the
// name, so both roles are compared as well.
QTreeWidgetItem* DataTree::fieldItem(const QString& dataSet, const QString& field) const
{
    for (QTreeWidgetItem* item : findItems(field, Qt::MatchExactly | Qt::MatchRecursive))
        if (item->data(0, DataSetRole).toString() == dataSet && item->data(0, FieldRole).toString() == field)
            return item;
    return nullptr;
}

QStringList DataTree::mimeTypes() const
{
    return {fieldMimeType()};
}

// Carries the first field found among the items and ignores the others. Variables, functions and
// data sets have no FieldRole and give nullptr, which makes Qt start no drag.
QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    for (QTreeWidgetItem* item : items) {
        if (!item)
            continue;
        const QString field = item->data(0, FieldRole).toString();
        if (!field.isEmpty())
            return fieldMimeData(item->data(0, DataSetRole).toString(), field);
    }
    return nullptr;
}

} // namespace sestava::designer
