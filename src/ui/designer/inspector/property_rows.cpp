/*
 * Builds the inspector's rows from the first item's stored properties and keeps those the other
 * items share; refreshRow then reads values for new and existing rows alike.
 */
#include "designer/inspector/property_rows.h"

#include "model/item_properties.h"
#include "model/report_item.h"

#include <algorithm>

namespace sestava::designer {

namespace {

bool hasSameProperty(const QMetaObject& meta, const QMetaProperty& property)
{
    // The type must match too, because one editor's value is written to all the items.
    const int index = meta.indexOfProperty(property.name());
    return index >= 0 && meta.property(index).metaType() == property.metaType();
}

} // namespace

void refreshRow(PropertyRow& row, const QList<ReportItem*>& items)
{
    // The list must not be empty. Values 10, 10, 12 give value 10 and mixed true; a single item
    // has nothing to compare and is not mixed.
    row.value = items.front()->property(row.property.name());
    row.mixed = std::any_of(items.begin() + 1, items.end(), [&](const ReportItem* item) {
        return item->property(row.property.name()) != row.value;
    });
}

std::vector<PropertyRow> propertyRows(const QList<ReportItem*>& items)
{
    std::vector<PropertyRow> rows;
    if (items.isEmpty())
        return rows;
    for (const QMetaProperty& property : storedProperties(*items.front()->metaObject())) {
        // Names are unique in a report: several items never share one.
        if (items.size() > 1 && qstrcmp(property.name(), "objectName") == 0)
            continue;
        const bool common = std::all_of(items.begin() + 1, items.end(), [&](const ReportItem* item) {
            return hasSameProperty(*item->metaObject(), property);
        });
        if (!common)
            continue;
        PropertyRow row{property, {}, false};
        refreshRow(row, items);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace sestava::designer
