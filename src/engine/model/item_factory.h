#pragma once
// Creates template items by XML element name. Object kinds register here;
// the loader and the designer's toolbox ask it.

#include "model/report_item.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <vector>

namespace sestava {

class ItemFactory {
public:
    using Creator = std::function<ReportItem*(QObject* parent)>;

    // The process-wide factory with every built-in kind registered.
    static ItemFactory& instance();

    // Registers a kind under the "element" class info of its meta-object.
    template <class T>
    void add() { add(T::staticMetaObject, [](QObject* p) -> ReportItem* { return new T(p); }); }
    void add(const QMetaObject& meta, Creator create);

    // nullptr for an unknown element name.
    ReportItem* create(const QString& element, QObject* parent = nullptr) const;
    bool knows(const QString& element) const;
    const QMetaObject* metaObject(const QString& element) const;
    std::vector<QString> elements() const;

private:
    struct Entry { QString element; const QMetaObject* meta; Creator create; };
    std::vector<Entry> m_entries;
};

} // namespace sestava
