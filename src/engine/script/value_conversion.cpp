#include "script/value_conversion.h"

#include <charconv>
#include <cmath>

namespace sestava::script {

bool isEmptyValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

std::optional<double> numberFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

namespace {

std::optional<QDateTime> isoDateTime(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
        return std::nullopt;
    }
    QString normalized = text;
    if (normalized.at(10) == u' ')
        normalized[10] = u'T';
    const QDateTime moment = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment.toLocalTime();
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> dateTimeFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
        return std::nullopt;
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.isValid())
            return moment.toLocalTime();
        return std::nullopt;
    }
    case QMetaType::QString:
        return isoDateTime(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<QTime> timeFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QTime) {
        const QTime time = value.toTime();
        return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.size() == 5 || text.size() == 8) {
            const QTime time = QTime::fromString(text, Qt::ISODate);
            if (time.isValid())
                return time;
        }
    }
    if (const auto moment = dateTimeFrom(value))
        return moment->time();
    return std::nullopt;
}

std::optional<bool> truthFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"true" || text == u"ano" || text == u"1")
            return true;
        if (text == u"false" || text == u"ne" || text == u"0")
            return false;
        return std::nullopt;
    }
    if (const auto number = numberFrom(value))
        return *number != 0.0;
    return std::nullopt;
}

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    const double scale = std::pow(10.0, decimals);
    double scaled = std::abs(value) * scale;
    if (scaled >= 9007199254740992.0) // 2^53: no fraction left to round
        return value;
    // Strip the binary noise first: 1.005 * 100 is 100.49999999999999.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, scaled,
                                       std::chars_format::general, 15);
    std::from_chars(buffer, written.ptr, scaled);
    const double rounded = std::floor(scaled + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
}

} // namespace sestava::script
