/*
 * Describes template kinds and finds them by element name or by class. makeItemKind fills an
 * ItemKind from a class's meta-object, KindRegistry::add takes it in if it is usable, and create
 * looks up the element and calls its creator.
 */
#include "model/kind_registry.h"

#include "model/report_object.h"

#include <QMetaClassInfo>

#include <algorithm>

namespace sestava {

bool ItemKind::isObject() const
{
    return meta && meta->inherits(&ReportObject::staticMetaObject);
}

bool isOfferedByHost(const QMetaObject& meta)
{
    const int index = meta.indexOfClassInfo("offeredByHost");
    // Only the exact text "true" counts; "True" or "1" means not offered by the host.
    return index >= 0 && qstrcmp(meta.classInfo(index).value(), "true") == 0;
}

ItemKind makeItemKind(const QMetaObject& meta, ItemKind::Creator create, QString caption, QString icon)
{
    const int index = meta.indexOfClassInfo("element");
    Q_ASSERT_X(index >= 0, "makeItemKind", "a template kind needs the \"element\" class info");
    ItemKind kind;
    kind.meta = &meta;
    kind.create = create;
    // With asserts compiled out the element stays empty, and KindRegistry::add then drops the
    // kind.
    if (index >= 0)
        kind.element = QString::fromLatin1(meta.classInfo(index).value());
    kind.caption = std::move(caption);
    kind.icon = std::move(icon);
    kind.offeredByHost = isOfferedByHost(meta);
    return kind;
}

KindRegistry::KindRegistry(std::vector<ItemKind> kinds)
{
    for (ItemKind& kind : kinds)
        add(std::move(kind));
}

const ItemKind* KindRegistry::find(QStringView element) const
{
    auto it = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const ItemKind& k) { return k.element == element; });
    // The pointer leads into m_kinds, so don't keep it across add: a push_back may move the
    // entries.
    return it == m_kinds.end() ? nullptr : &*it;
}

const ItemKind* KindRegistry::find(const QMetaObject& meta) const
{
    auto it = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const ItemKind& k) { return k.meta == &meta; });
    return it == m_kinds.end() ? nullptr : &*it;
}

ReportItem* KindRegistry::create(QStringView element, QObject* parent) const
{
    const ItemKind* kind = find(element);
    return kind ? kind->create(parent) : nullptr;
}

void KindRegistry::add(ItemKind kind)
{
    // A kind without an element could never be read back.
    if (kind.element.isEmpty() || !kind.create)
        return;
    for (ItemKind& known : m_kinds)
        if (known.element == kind.element) {
            // Assigning in place keeps the order of kinds(), and pointers to this entry now see
            // the new kind.
            known = std::move(kind);
            return;
        }
    m_kinds.push_back(std::move(kind));
}

} // namespace sestava
