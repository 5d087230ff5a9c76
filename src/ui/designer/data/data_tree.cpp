#include "designer/data/data_tree.h"

#include "designer/data/field_catalog.h"
#include "designer/data/field_drop.h"
#include "designer/document/designer_document.h"
#include "designer/inspector/expression_check.h"
#include "model/data_items.h"
#include "model/report.h"

namespace sestava::designer {

namespace {

enum Role { DataSetRole = Qt::UserRole, FieldRole, ItemRole };

QTreeWidgetItem* branch(QTreeWidget* tree, const QString& title)
{
    auto* item = new QTreeWidgetItem(tree, {title});
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}

} // namespace

DataTree::DataTree(DesignerDocument& document, FieldCatalog& fields, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_fields(fields)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(&m_document, &DesignerDocument::structureChanged, this, &DataTree::rebuild);
    connect(&m_document, &DesignerDocument::itemChanged, this, [this](ReportItem* item) {
        if (qobject_cast<Connection*>(item) || qobject_cast<DataSetItem*>(item) || qobject_cast<Variable*>(item))
            rebuild();
    });
    connect(&m_fields, &FieldCatalog::changed, this, &DataTree::rebuild);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        auto* dataSet = qobject_cast<DataSetItem*>(item->data(0, ItemRole).value<QObject*>());
        if (dataSet && item->data(0, FieldRole).toString().isEmpty())
            emit editDataSet(dataSet);
    });
    rebuild();
}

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
    functions->setExpanded(false);
}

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
