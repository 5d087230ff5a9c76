#pragma once
// Which editor the inspector gives a stored property: told by the
// property's type and, for text properties, by what the text means.

#include <QMetaProperty>

namespace sestava::designer {

enum class EditorKind {
    Bool, Enum, Integer, Number, Color, Font, Frame, Margins,
    Expression,      // compiled as one expression
    TextWithInserts, // text with [expression] inserts
    DisplayFormat,   // a number or date pattern
    Picture,         // embedded picture bytes
    LongText,        // script, SQL: edited in their own editors, shown here
    Text
};

// `meta` is the item's class; a property of a report object and of a
// dialog control may share a name and mean different things.
EditorKind editorKind(const QMetaObject& meta, const QMetaProperty& property);

} // namespace sestava::designer
