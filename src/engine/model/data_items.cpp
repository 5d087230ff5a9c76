/*
 * Looks up connections and data sets by name and limits what the dictionary and a data set may
 * contain. Names are compared exactly, including case; the first match wins, and an unknown name
 * gives nullptr.
 */
#include "model/data_items.h"

namespace sestava {

Connection* DataDictionary::connection(const QString& name) const
{
    for (Connection* c : connections())
        if (c->name() == name)
            return c;
    return nullptr;
}

DataSetItem* DataDictionary::dataSet(const QString& name) const
{
    for (DataSetItem* d : dataSets())
        if (d->name() == name)
            return d;
    return nullptr;
}

bool DataDictionary::acceptsChild(const ReportItem& child) const
{
    return qobject_cast<const Connection*>(&child) || qobject_cast<const DataSetItem*>(&child)
        || qobject_cast<const Relation*>(&child);
}

bool DataSetItem::acceptsChild(const ReportItem& child) const
{
    // Inherited by the data set kinds declared here, none of which overrides it.
    return qobject_cast<const QueryParameter*>(&child) != nullptr;
}

} // namespace sestava
