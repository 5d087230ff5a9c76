/*
 * Converts single values between QVariant and QJSValue by testing for the common types first and
 * leaving the rest to Qt. The two directions are not exact inverses: a QDate goes in as a Date
 * object and comes back as a QDateTime.
 */
#include "script/js_values.h"

#include "script/value_conversion.h"

#include "model/integer_types.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace sestava::script {

QJSValue toScriptValue(QJSEngine& engine, const QVariant& value)
{
    if (isEmptyValue(value))
        return QJSValue(QJSValue::NullValue);
    if (value.typeId() == QMetaType::Int)
        return QJSValue(value.toInt());
    // The other integer types travel as double, the JS number type, which is exact for whole
    // numbers up to 2^53.
    if (isIntegerType(value.typeId()))
        return QJSValue(value.toDouble());
    switch (value.typeId()) {
    case QMetaType::QString:
        return QJSValue(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJSValue(value.toDouble());
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::QByteArray:
        return QJSValue(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QDate:
        // Midnight local time; QJSEngine's own conversion would take UTC.
        return engine.toScriptValue(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        // A JS Date needs a day, so a bare time gets the current one.
        return engine.toScriptValue(QDateTime(QDate::currentDate(), value.toTime()));
    default:
        return engine.toScriptValue(value);
    }
}

QVariant fromScriptValue(const QJSValue& value)
{
    // A JS error object also ends up as an invalid QVariant, so the caller cannot tell it from
    // null here.
    if (value.isUndefined() || value.isNull() || value.isError())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isNumber()) {
        const double number = value.toNumber();
        // 3.0 becomes int 3, while 2.5 and 3000000000 stay double. The range test must come before
        // the cast, which is undefined for values an int cannot hold; it also keeps infinity a
        // double, and NaN fails the first comparison.
        if (std::trunc(number) == number && number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max())
            return int(number);
        return number;
    }
    if (value.isBool())
        return value.toBool();
    if (value.isDate())
        return value.toDateTime();
    return value.toVariant();
}

} // namespace sestava::script
