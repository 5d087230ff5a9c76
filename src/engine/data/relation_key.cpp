/*
 * Turns a field value into a string that starts with 'n' for a number or 's' for text and dates,
 * so that two keys can be compared as plain strings. relationKey() chooses the form by the value's
 * type, and textKey() moves text to the number form where it qualifies.
 */
#include "data/relation_key.h"

#include "model/integer_types.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace sestava::data {

namespace {

QString numberKey(qlonglong value)
{
    return u'n' + QString::number(value);
}

QString numberKey(double value)
{
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    // Whole doubles take the integer form, so 5.0 gives "n5" like the integer 5. The checks also
    // keep infinity, NaN and huge values away from the integer cast.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < exactIntegers)
        return numberKey(qlonglong(value));
    return u'n' + QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString textKey(const QString& text)
{
    bool ok = false;
    const qlonglong integer = text.toLongLong(&ok);
    // Text counts as a number only if formatting the parsed value gives the same text back: "1.5"
    // becomes "n1.5", while "1.50" stays "s1.50".
    if (ok && QString::number(integer) == text)
        return numberKey(integer);
    const double real = QLocale::c().toDouble(text, &ok);
    if (ok && QString::number(real, 'g', QLocale::FloatingPointShortest) == text)
        return numberKey(real);
    return u's' + text;
}

} // namespace

std::optional<QString> relationKey(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (integerType(value.typeId())) {
    case IntegerType::Signed:
        return numberKey(value.toLongLong());
    case IntegerType::Unsigned: {
        const qulonglong unsignedValue = value.toULongLong();
        // Larger values are formatted unsigned, as the cast would make them negative.
        return unsignedValue <= qulonglong(std::numeric_limits<qlonglong>::max())
                   ? numberKey(qlonglong(unsignedValue))
                   : u'n' + QString::number(unsignedValue);
    }
    case IntegerType::None:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return numberKey(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberKey(value.toDouble());
    case QMetaType::QDate:
        return u's' + value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return u's' + value.toDateTime().toString(Qt::ISODate);
    default:
        return textKey(value.toString());
    }
}

} // namespace sestava::data
