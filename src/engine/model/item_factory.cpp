/*
 * Keeps a list of element names, each with a meta-object and a creator function. Kinds enter
 * through add, which takes the name from the class info; create and metaObject then find it by an
 * exact, case-sensitive search. The shared instance fills its list on first use.
 */
#include "model/item_factory.h"

#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_page.h"
#include "model/style.h"

#include <QMetaClassInfo>

#include <algorithm>

namespace sestava {

ItemFactory& ItemFactory::instance()
{
    // The language runs this initializer once, even when threads race to the first call. Later
    // calls of add change the list without a lock.
    static ItemFactory factory = [] {
        ItemFactory f;
        f.add<Variable>();
        f.add<Style>();
        f.add<DataDictionary>();
        f.add<Connection>();
        f.add<SqlQueryDataSet>();
        f.add<SqlTableDataSet>();
        f.add<CsvDataSet>();
        f.add<JsonDataSet>();
        f.add<HostDataSet>();
        f.add<QueryParameter>();
        f.add<Relation>();
        f.add<ReportPage>();
        f.add<Band>();
        return f;
    }();
    return factory;
}

void ItemFactory::add(const QMetaObject& meta, Creator create)
{
    // The search includes base classes: a class that declares no element of its own registers
    // under its base's name and takes over that entry.
    const int index = meta.indexOfClassInfo("element");
    Q_ASSERT_X(index >= 0, "ItemFactory::add", "a template kind needs the \"element\" class info");
    if (index < 0)
        return;
    const QString element = QString::fromLatin1(meta.classInfo(index).value());
    // Registering a kind again replaces it, so registration may run more than once.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.element == element; });
    // Replacing in place keeps the kind's position in elements().
    if (it != m_entries.end())
        *it = Entry{element, &meta, std::move(create)};
    else
        m_entries.push_back(Entry{element, &meta, std::move(create)});
}

ReportItem* ItemFactory::create(const QString& element, QObject* parent) const
{
    for (const Entry& e : m_entries)
        if (e.element == element)
            return e.create(parent);
    return nullptr;
}

bool ItemFactory::knows(const QString& element) const
{
    return metaObject(element) != nullptr;
}

const QMetaObject* ItemFactory::metaObject(const QString& element) const
{
    for (const Entry& e : m_entries)
        if (e.element == element)
            return e.meta;
    return nullptr;
}

std::vector<QString> ItemFactory::elements() const
{
    std::vector<QString> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.element);
    return out;
}

} // namespace sestava
