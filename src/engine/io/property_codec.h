#pragma once
// The text form of every property value in a template file, shared by the
// writer, the reader and the designer's inspector. Which properties are
// stored as child elements instead of attributes is declared by the kind's
// "elementProperties" class info: "property" or "property:element", comma
// separated (e.g. "text:content"). Properties named in its "alwaysWritten"
// class info are written even when they hold the default.

#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <optional>

namespace sestava::io {

// The attribute name of a property ("name" for the item's objectName).
QString attributeName(const QMetaProperty& property);

// The child element a property is stored in, or empty when it is an attribute.
QString propertyElement(const QMetaObject& meta, const QMetaProperty& property);

bool isAlwaysWritten(const QMetaObject& meta, const QMetaProperty& property);

// The stored property whose attribute or child element is `name`, or an invalid one.
QMetaProperty propertyForAttribute(const QMetaObject& meta, const QString& name);
QMetaProperty propertyForElement(const QMetaObject& meta, const QString& element);

QString encodeValue(const QMetaProperty& property, const QVariant& value);

// The value of `text` for `property`; nullopt with a Czech description of
// what was expected when the text is not a valid value.
std::optional<QVariant> decodeValue(const QMetaProperty& property, const QString& text,
                                    QString* expected);

} // namespace sestava::io
