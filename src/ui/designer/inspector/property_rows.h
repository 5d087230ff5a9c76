#pragma once
// The properties the inspector lists for a selection: the stored properties
// of the items' kinds, for several items those that every one of them has
// (same name, same type), each with its value and whether the items differ.

#include <QList>
#include <QMetaProperty>
#include <QVariant>

#include <vector>

namespace sestava {
class ReportItem;
}

namespace sestava::designer {

struct PropertyRow {
    QMetaProperty property; // of the first item's class
    QVariant value;         // the first item's
    bool mixed = false;     // the items hold different values
};

std::vector<PropertyRow> propertyRows(const QList<ReportItem*>& items);

// The value of the row's property on every item, read anew.
void refreshRow(PropertyRow& row, const QList<ReportItem*>& items);

} // namespace sestava::designer
