/*
 * Reads loosely typed report values as numbers, dates, times or truth values, and rounds numbers
 * for display. The readers first turn away empty values, then choose by the variant's type, and
 * return nothing instead of a default when a value does not fit. timeFrom() falls back on
 * calendarFrom() and truthFrom() on numberFrom(), so what those accept widens what these do.
 */
#include "script/value_conversion.h"

#include "model/integer_types.h"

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
    if (isIntegerType(value.typeId()))
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        // The conversion uses the C locale whatever the user's settings, so "12,5" gives nothing.
        // It also takes "inf" and "nan", which the finite check turns away.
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

// Two or four ASCII digits at `at`; -1 when they are not digits.
int digitsAt(QStringView text, qsizetype at, int count)
{
    // The range is not checked here: callers must first make sure that the text reaches at +
    // count.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The common SQLite forms are read by hand: QDateTime's parser and its time
// zone work cost microseconds per value, and dates print on every row.
std::optional<CalendarValue> isoCalendar(QStringView text)
{
    // The length is tested first because at() must not go past the end.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return CalendarValue{date, QTime(0, 0)};
    const bool separator = text.at(10) == u' ' || text.at(10) == u'T';
    // 16 characters are "2024-03-05 14:05", 19 add the seconds. Both are taken as local time
    // without conversion. A 19-character text without the second colon, such as one ending in
    // "+01", goes on to Qt's parser.
    if (separator && (text.size() == 16 || text.size() == 19) && text.at(13) == u':'
        && (text.size() == 16 || text.at(16) == u':')) {
        // A -1 from digitsAt() makes the time invalid, so bad digits end in no value.
        const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2),
                         text.size() == 19 ? digitsAt(text, 17, 2) : 0);
        if (time.isValid())
            return CalendarValue{date, time};
        return std::nullopt;
    }
    // Fractions of seconds, "Z" or "+01:00": Qt's parser knows them all.
    QString normalized = text.toString();
    if (separator)
        normalized[10] = u'T';
    const QDateTime moment = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    // The move can change the day: 2024-03-05T23:30:00Z becomes 00:30 on March 6 where local time
    // is an hour ahead.
    const QDateTime local = moment.toLocalTime();
    return CalendarValue{local.date(), local.time()};
}

} // namespace

std::optional<CalendarValue> calendarFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (date.isValid())
            return CalendarValue{date, QTime(0, 0)};
        return std::nullopt;
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime().toLocalTime();
        if (moment.isValid())
            return CalendarValue{moment.date(), moment.time()};
        return std::nullopt;
    }
    case QMetaType::QString:
        return isoCalendar(QStringView(value.toString()).trimmed());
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
        // The lengths of "14:05" and "14:05:30". Text that fails here may still be a date-time
        // below, and a date alone gives midnight.
        if (text.size() == 5 || text.size() == 8) {
            const QTime time = QTime::fromString(text, Qt::ISODate);
            if (time.isValid())
                return time;
        }
    }
    if (const auto calendar = calendarFrom(value))
        return calendar->time;
    return std::nullopt;
}

std::optional<bool> truthFrom(const QVariant& value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        // Text is matched against these words and not read as a number, so the string "2" gives
        // nothing while the number 2 is true.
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
    // Infinities, NaN and decimals outside 0 to 15 return the value unchanged.
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    const double scale = std::pow(10.0, decimals);
    // Working on the absolute value makes floor(x + 0.5) round away from zero on both sides: -2.5
    // becomes 2.5, then 3, then -3.
    double scaled = std::abs(value) * scale;
    if (scaled >= 9007199254740992.0) // 2^53: no fraction left to round
        return value;
    // Strip the binary noise first: 1.005 * 100 is 100.49999999999999.
    char buffer[32];
    // At 15 significant digits 100.49999999999999 is written as 100.5; read back, it rounds to 101
    // and gives 1.01. No terminating zero is written, so written.ptr marks the end.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, scaled,
                                       std::chars_format::general, 15);
    std::from_chars(buffer, written.ptr, scaled);
    const double rounded = std::floor(scaled + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
}

} // namespace sestava::script
