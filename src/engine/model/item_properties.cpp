/*
 * Picks out the properties worth keeping through Qt's meta-object and copies them between items.
 */
#include "model/item_properties.h"

namespace sestava {

std::vector<QMetaProperty> storedProperties(const QMetaObject& meta)
{
    std::vector<QMetaProperty> out;
    out.reserve(meta.propertyCount());
    for (int i = 0; i < meta.propertyCount(); ++i) {
        QMetaProperty p = meta.property(i);
        if (p.isReadable() && p.isWritable() && p.isStored())
            out.push_back(p);
    }
    return out;
}

void copyProperties(const QObject& from, QObject& to)
{
    Q_ASSERT(from.metaObject() == to.metaObject());
    // Properties looked up on `to` are read from `from`, which works only because both share one
    // meta-object.
    for (const QMetaProperty& p : storedProperties(*to.metaObject()))
        p.write(&to, p.read(&from));
}

} // namespace sestava
