#pragma once
// Reading report values as numbers, dates and truth values. Data from SQLite
// and text files often arrive as strings ("1234.5", "2024-03-05"), so the
// formatter and the helpers accept those where a number or date is asked for.

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace sestava::script {

// SQL NULL, an invalid QVariant and nullptr all count as empty.
bool isEmptyValue(const QVariant& value);

// Numbers, and strings holding a plain number with a decimal point
// ("1234.5", "-3", " 42 "); nothing for any other text.
std::optional<double> numberFrom(const QVariant& value);

// A date and a wall-clock time in the local time zone.
struct CalendarValue {
    QDate date;
    QTime time; // midnight for a date alone
};

// QDate, QDateTime, and ISO strings "2024-03-05", "2024-03-05 14:05:00",
// "2024-03-05T14:05:00" (with a zone suffix they are moved to local time).
std::optional<CalendarValue> calendarFrom(const QVariant& value);

// QTime, QDateTime, ISO date-times and times "14:05", "14:05:30".
std::optional<QTime> timeFrom(const QVariant& value);

// bool; numbers (non-zero is true); "true"/"false", "ano"/"ne", "1"/"0";
// nothing for empty values and other text.
std::optional<bool> truthFrom(const QVariant& value);

// Rounds half away from zero as the printed decimals suggest: 1.005 to two
// places is 1.01, although the binary double is a little below 1.005.
double roundHalfAway(double value, int decimals);

} // namespace sestava::script
