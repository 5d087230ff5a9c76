/*
 * Stores the property values of the report items below each page and later writes back those that
 * differ. Values are matched by their index in the item's meta-object, so read-only ones are
 * stored too.
 */
#include "fill/property_snapshot.h"

#include "model/report.h"
#include "model/report_page.h"

#include <QMetaProperty>

namespace sestava {

PropertySnapshot::PropertySnapshot(const Report& report)
{
    for (ReportPage* page : report.pages()) {
        // The search is recursive, so nested items are included, but not the page itself.
        for (ReportItem* item : page->findChildren<ReportItem*>()) {
            const QMetaObject* meta = item->metaObject();
            Entry entry;
            entry.item = item;
            entry.values.reserve(std::size_t(meta->propertyCount()));
            for (int i = 0; i < meta->propertyCount(); ++i)
                entry.values.push_back(meta->property(i).read(item));
            m_entries.push_back(std::move(entry));
        }
    }
}

void PropertySnapshot::restore()
{
    for (Entry& entry : m_entries) {
        QObject* item = entry.item.data();
        if (!item)
            continue;
        const QMetaObject* meta = item->metaObject();
        for (int i = 0; i < meta->propertyCount() && std::size_t(i) < entry.values.size(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Comparing first spares unchanged items a setter call and its side effects.
            if (property.isWritable() && property.read(item) != entry.values[std::size_t(i)])
                property.write(item, entry.values[std::size_t(i)]);
        }
    }
}

} // namespace sestava
