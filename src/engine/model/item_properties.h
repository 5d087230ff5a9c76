#pragma once
// Generic access to the stored properties of a template item, shared by
// Report::clear, the file format and the designer.

#include <QMetaProperty>
#include <QObject>

#include <vector>

namespace sestava {

// The properties a template keeps, in declaration order (base classes
// first, so objectName, the item's name, comes first).
std::vector<QMetaProperty> storedProperties(const QMetaObject& meta);

// Sets every stored property of `to` to its value on `from`; both must be
// of the same kind.
void copyProperties(const QObject& from, QObject& to);

} // namespace sestava
