/*
 * Converts property values to template text and back, and maps properties to the attribute or
 * child element that holds them. Both directions are driven by Qt's meta-object data: the
 * property's type picks the text form, and the class infos decide where the text is stored. The
 * lookups by name run the same naming functions over the stored properties, so writing and reading
 * agree on names. encodeValue and decodeValue branch on the same types, and a type added to one
 * usually needs its counterpart in the other.
 */
#include "io/property_codec.h"

#include "model/item_properties.h"
#include "model/value_types.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QRegularExpression>

namespace sestava::io {

namespace {

// Qt keeps an item's name in the objectName property; attributeName gives it the shorter name used
// in files.
bool isNameProperty(const QMetaProperty& property)
{
    return qstrcmp(property.name(), "objectName") == 0;
}

// The comma-separated entries of every class info called `name`, base classes included.
QStringList classInfoEntries(const QMetaObject& meta, const char* name)
{
    QStringList out;
    // Indexes start with the outermost base class, so entries of a base come before those of a
    // derived class. declaredElement takes the first match, which lets a base class entry win over
    // a later one for the same property.
    for (int i = 0; i < meta.classInfoCount(); ++i) {
        const QMetaClassInfo info = meta.classInfo(i);
        if (qstrcmp(info.name(), name) == 0)
            for (const QString& entry : QString::fromLatin1(info.value()).split(u',', Qt::SkipEmptyParts))
                out << entry.trimmed();
    }
    return out;
}

// The element of a "property[:element]" entry for the property, if any.
std::optional<QString> declaredElement(const QMetaObject& meta, const QString& propertyName)
{
    for (const QString& entry : classInfoEntries(meta, "elementProperties")) {
        // For "text:content" the colon is at 4, so the property is "text" and the element is
        // "content". An entry without a colon names the element after the property.
        const qsizetype colon = entry.indexOf(u':');
        const QString property = colon < 0 ? entry : entry.left(colon);
        if (property == propertyName)
            return colon < 0 ? property : entry.mid(colon + 1);
    }
    return std::nullopt;
}

std::optional<QVariant> decodeEnum(const QMetaProperty& property, const QString& text, QString* expected)
{
    const QMetaEnum meta = property.enumerator();
    bool ok = false;
    const int value = meta.keyToValue(text.toLatin1().constData(), &ok);
    // On failure the message lists the enum's keys, so the user sees what may be written instead.
    if (!ok || text.isEmpty()) {
        QStringList keys;
        for (int i = 0; i < meta.keyCount(); ++i)
            keys << QString::fromLatin1(meta.key(i));
        *expected = QStringLiteral("jedna z hodnot %1").arg(keys.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // keyToValue gives a plain int; the conversion makes the variant carry the property's own enum
    // type.
    QVariant v(value);
    v.convert(property.metaType());
    return v;
}

} // namespace

QString attributeName(const QMetaProperty& property)
{
    return isNameProperty(property) ? QStringLiteral("name") : QString::fromLatin1(property.name());
}

QString propertyElement(const QMetaObject& meta, const QMetaProperty& property)
{
    return declaredElement(meta, QString::fromLatin1(property.name())).value_or(QString());
}

bool isAlwaysWritten(const QMetaObject& meta, const QMetaProperty& property)
{
    return classInfoEntries(meta, "alwaysWritten").contains(QString::fromLatin1(property.name()));
}

QMetaProperty propertyForAttribute(const QMetaObject& meta, const QString& name)
{
    // A property stored as a child element is not found here under its attribute name. With
    // "text:content" declared, an attribute "text" gives an invalid property, which the reader
    // reports as unknown.
    for (const QMetaProperty& p : storedProperties(meta))
        if (attributeName(p) == name && propertyElement(meta, p).isEmpty())
            return p;
    return {};
}

QMetaProperty propertyForElement(const QMetaObject& meta, const QString& element)
{
    // propertyElement is empty for properties stored as attributes, so without the check an empty
    // element name would match the first of them.
    for (const QMetaProperty& p : storedProperties(meta))
        if (!element.isEmpty() && propertyElement(meta, p) == element)
            return p;
    return {};
}

QString encodeValue(const QMetaProperty& property, const QVariant& value)
{
    // Enums are handled before the switch because their type ids belong to the enum types and
    // match none of the cases below.
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        const int number = value.toInt();
        const char* key = meta.valueToKey(number);
        return key ? QString::fromLatin1(key) : QString::number(number);
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        return text_form::fromNumber(value.toDouble());
    case QMetaType::QFont:
        return text_form::fromFont(value.value<QFont>());
    case QMetaType::QColor:
        return text_form::fromColor(value.value<QColor>());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // An invalid date and time becomes empty text, which decodeValue turns back into a null
        // QDateTime.
        if (!dt.isValid())
            return {};
        // Milliseconds appear only when they are not zero: 14:30:00 stays "14:30:00", while a
        // quarter of a second later gives "14:30:00.250".
        return dt.toString(dt.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate);
    }
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::QDate:
        return value.toDate().isValid() ? value.toDate().toString(Qt::ISODate) : QString();
    default:
        break;
    }
    // These types have no built-in id constant to serve as a case label, so they are compared by
    // meta type after the switch.
    if (property.metaType() == QMetaType::fromType<QMarginsF>())
        return text_form::fromMargins(value.value<QMarginsF>());
    if (property.metaType() == QMetaType::fromType<Frame>())
        return value.value<Frame>().toString();
    return value.toString();
}

std::optional<QVariant> decodeValue(const QMetaProperty& property, const QString& text, QString* expected)
{
    // `expected` must point to a string; it is written only on the paths that return nullopt. The
    // text completes the reader's sentence about a wrong value, so it is a phrase without a full
    // stop.
    if (property.isEnumType())
        return decodeEnum(property, text, expected);

    switch (property.metaType().id()) {
    case QMetaType::QString:
        return QVariant(text);
    case QMetaType::Bool:
        // The match is exact: "True", "1" and text with spaces around it are refused.
        if (text == u"true" || text == u"false")
            return QVariant(text == u"true");
        *expected = QStringLiteral("true nebo false");
        return std::nullopt;
    case QMetaType::Int: {
        bool ok = false;
        // Empty text and numbers outside the range of int also fail here, for example
        // "2147483648".
        const int v = text.toInt(&ok);
        if (ok)
            return QVariant(v);
        *expected = QStringLiteral("celé číslo");
        return std::nullopt;
    }
    case QMetaType::Double:
        if (const std::optional<double> v = text_form::toNumber(text))
            return QVariant(*v);
        *expected = QStringLiteral("číslo s desetinnou tečkou (např. 12.5)");
        return std::nullopt;
    case QMetaType::QFont:
        if (const std::optional<QFont> v = text_form::toFont(text))
            return QVariant(*v);
        *expected = QStringLiteral("písmo ve tvaru „Rodina, velikost[, bold italic underline strikeout]“");
        return std::nullopt;
    case QMetaType::QColor:
        if (const std::optional<QColor> v = text_form::toColor(text))
            return QVariant(*v);
        *expected = QStringLiteral("barva #rrggbb nebo #aarrggbb (prázdná pro žádnou)");
        return std::nullopt;
    case QMetaType::QDateTime: {
        // Empty text is a valid value meaning no date, and must be caught before parsing, which
        // would reject it.
        if (text.isEmpty())
            return QVariant(QDateTime());
        // This format also accepts text without milliseconds, so both forms made by encodeValue
        // can be read.
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dt.isValid())
            return QVariant(dt);
        *expected = QStringLiteral("datum a čas ISO 8601 (např. 2024-03-05T14:30:00)");
        return std::nullopt;
    }
    case QMetaType::QDate: {
        if (text.isEmpty())
            return QVariant(QDate());
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return QVariant(date);
        *expected = QStringLiteral("datum ISO 8601 (např. 2024-03-05)");
        return std::nullopt;
    }
    case QMetaType::QByteArray: {
        // Hand-edited files may wrap the base64 text.
        QString compact = text;
        compact.remove(QRegularExpression(QStringLiteral("\\s+")));
        // Strict decoding stops at characters outside the base64 alphabet, line breaks included,
        // which is why the white space is removed first. "QU", a line break and "JD" become "QUJD"
        // and decode to "ABC". Empty text decodes to an empty array.
        const auto decoded = QByteArray::fromBase64Encoding(compact.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return QVariant(*decoded);
        *expected = QStringLiteral("data v kódování base64");
        return std::nullopt;
    }
    default:
        break;
    }
    if (property.metaType() == QMetaType::fromType<QMarginsF>()) {
        if (const std::optional<QMarginsF> v = text_form::toMargins(text))
            return QVariant::fromValue(*v);
        *expected = QStringLiteral("čtyři čísla „vlevo nahoře vpravo dole“ v mm");
        return std::nullopt;
    }
    if (property.metaType() == QMetaType::fromType<Frame>()) {
        if (const std::optional<Frame> v = Frame::fromString(text))
            return QVariant::fromValue(*v);
        *expected = QStringLiteral("rámeček ve tvaru „strana šířka styl #rrggbb; …“ (např. „all 0.26 solid #000000“)");
        return std::nullopt;
    }
    // Other types rely on QVariant's conversion from a string; a type without such a conversion
    // ends in the error below.
    QVariant v(text);
    if (v.convert(property.metaType()))
        return v;
    *expected = QStringLiteral("hodnota typu %1").arg(QString::fromLatin1(property.typeName()));
    return std::nullopt;
}

} // namespace sestava::io
