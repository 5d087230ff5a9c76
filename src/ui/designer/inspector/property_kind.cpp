/*
 * Chooses an editor kind in two stages: first by the property's type, then, for types without an
 * editor of their own, by the property's name and the class of its owner.
 */
#include "designer/inspector/property_kind.h"

#include "model/report_object.h"
#include "model/value_types.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

namespace sestava::designer {

namespace {

bool isObject(const QMetaObject& meta)
{
    return meta.inherits(&ReportObject::staticMetaObject);
}

// A name is looked at only after editorKind has found no match by type: a bool called "checked"
// gets the Bool editor, and a QByteArray called "data" gets Picture.
EditorKind textKind(const QMetaObject& meta, QByteArrayView name)
{
    static constexpr QByteArrayView expressions[] = {"visibleIf", "filter",     "condition", "expression",
                                                     "highlightIf", "outlineText", "checked"};
    for (QByteArrayView e : expressions)
        if (name == e)
            return EditorKind::Expression;
    if (name == "formatString")
        return EditorKind::DisplayFormat;
    if (name == "script" || name == "sql")
        return EditorKind::LongText;
    // These names take inserts on report objects only; on other classes, such as dialog controls,
    // they are plain text.
    if (isObject(meta) && (name == "text" || name == "data" || name == "title" || name == "url"))
        return EditorKind::TextWithInserts;
    return EditorKind::Text;
}

} // namespace

EditorKind editorKind(const QMetaObject& meta, const QMetaProperty& property)
{
    if (property.isEnumType())
        return EditorKind::Enum;
    const int type = property.metaType().id();
    switch (type) {
    case QMetaType::Bool:
        return EditorKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return EditorKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return EditorKind::Number;
    case QMetaType::QColor:
        return EditorKind::Color;
    case QMetaType::QFont:
        return EditorKind::Font;
    case QMetaType::QByteArray:
        return EditorKind::Picture;
    default:
        break;
    }
    // Types not built into QMetaType get their ids at run time, so they cannot be case labels
    // above.
    if (type == qMetaTypeId<Frame>())
        return EditorKind::Frame;
    if (type == qMetaTypeId<QMarginsF>())
        return EditorKind::Margins;
    return textKind(meta, property.name());
}

} // namespace sestava::designer
