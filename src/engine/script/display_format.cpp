/*
 * Two parallel paths share the same tests: formatValue produces the text, and printedAs tells
 * which kind and pattern that text follows. Both first ask printsNothing, then branch on the
 * format's kind into helpers that try to read the value as that kind and fall back to the plain
 * form when they cannot. The helpers come in pairs, such as dateText with datePrinted and
 * customText with customPrinted, and a change to the tests in one, or to their order, has to be
 * made in the other as well.
 */
#include "script/display_format.h"

#include "script/date_pattern.h"
#include "script/number_pattern.h"
#include "script/pattern_cache.h"
#include "script/plain_number.h"
#include "script/value_conversion.h"

namespace sestava::script {

namespace {

const QString kDatePattern = QStringLiteral("d. M. yyyy");
const QString kTimePattern = QStringLiteral("H:mm");
const QString kDateTimePattern = QStringLiteral("d. M. yyyy H:mm");
const QString kBooleanPattern = QStringLiteral("Ano;Ne");
// The space before "Kč" is a no-break space, as in grouped digits.
const QString kCurrencyPattern = QStringLiteral("#,##0.00\u00a0Kč");
const QString kNumberPattern = QStringLiteral("#,##0.00");

// Each thread has its own cache, so no lock is needed. Callers use the returned reference at once
// and do not keep it.
const DatePattern& datePattern(const QString& pattern)
{
    thread_local PatternCache<DatePattern> cache;
    return cache.get(pattern, [](const QString& used) { return DatePattern(used); });
}

QString plainText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Ano") : QStringLiteral("Ne");
    case QMetaType::Double:
        return plainNumber(value.toDouble());
    case QMetaType::Float:
        return plainNumber(value.toFloat());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // A date that calendarFrom cannot read prints as empty text, which plainPrinted reports as
        // Kind::Empty.
        if (const auto calendar = calendarFrom(value)) {
            const QString& pattern = value.typeId() == QMetaType::QDate ? kDatePattern : kDateTimePattern;
            return datePattern(pattern).format(calendar->date, calendar->time);
        }
        return {};
    case QMetaType::QTime:
        return datePattern(kTimePattern).format(QDate(), value.toTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString numberText(const QVariant& value, const QString& pattern, const QString& fallback)
{
    // A value that is no number keeps its plain text, and the pattern has no effect on it.
    const auto number = numberFrom(value);
    if (!number)
        return plainText(value);
    thread_local PatternCache<NumberPattern> cache;
    const NumberPattern& prepared = cache.get(pattern.isEmpty() ? fallback : pattern, [&](const QString& used) {
        return NumberPattern::parse(used).value_or(*NumberPattern::parse(fallback));
    });
    return prepared.format(*number);
}

QString dateText(const QVariant& value, const QString& pattern, const QString& fallback)
{
    const QString& used = pattern.isEmpty() ? fallback : pattern;
    // The calendar reading is tried before the time, so a value with a date never loses it. A bare
    // time goes with a null date.
    if (const auto calendar = calendarFrom(value))
        return datePattern(used).format(calendar->date, calendar->time);
    if (const auto time = timeFrom(value))
        return datePattern(used).format(QDate(), *time);
    return plainText(value);
}

QString timeText(const QVariant& value, const QString& pattern)
{
    if (const auto time = timeFrom(value))
        return datePattern(pattern.isEmpty() ? kTimePattern : pattern).format(QDate(), *time);
    return plainText(value);
}

QString booleanText(const QVariant& value, const QString& pattern)
{
    const auto truth = truthFrom(value);
    if (!truth)
        return plainText(value);
    // A pattern without a semicolon cannot name two words, so "Ano;Ne" replaces it whole. The
    // split is at the first semicolon: "A;B;C" gives "A" for true and "B;C" for false, and "A;"
    // prints nothing for false.
    const QString& used = pattern.contains(u';') ? pattern : kBooleanPattern;
    const qsizetype split = used.indexOf(u';');
    return *truth ? used.left(split) : used.mid(split + 1);
}

// Looks at the stored type only. The string "2024-03-05" is not a date here, though calendarFrom
// can read it, and that is why customText has a separate test for such strings.
bool isDateOrTimeValue(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// Letters that Qt date and time patterns use.
bool looksLikeDatePattern(const QString& pattern)
{
    for (QChar c : pattern) {
        if (c == u'd' || c == u'M' || c == u'y' || c == u'H' || c == u'h' || c == u'm' || c == u's')
            return true;
    }
    return false;
}

// The order of the tests decides. A Bool uses the boolean reading whatever the pattern, and so
// does any value when the pattern has a semicolon but no "#" or "0"; "#,##0;-#,##0" therefore
// stays a number pattern. Typed dates and times come before numbers, so a "0" in their pattern
// does not turn them into numbers.
QString customText(const QVariant& value, const QString& pattern)
{
    if (pattern.isEmpty())
        return plainText(value);
    const bool numberPattern = pattern.contains(u'#') || pattern.contains(u'0');
    if (value.typeId() == QMetaType::Bool || (!numberPattern && pattern.contains(u';')))
        return booleanText(value, pattern);
    // The pattern is not empty at this point, so the fallback argument is not used.
    if (isDateOrTimeValue(value))
        return dateText(value, pattern, pattern);
    if (numberPattern && numberFrom(value))
        return numberText(value, pattern, pattern);
    // Reached by values such as the string "2024-03-05" with the pattern "d. M.".
    if (!numberPattern && looksLikeDatePattern(pattern) && calendarFrom(value))
        return dateText(value, pattern, pattern);
    return plainText(value);
}

// Compares the value itself, not its rounded text: 0.001 is not a zero even under a pattern with
// two decimals.
bool isZero(const QVariant& value)
{
    const auto number = numberFrom(value);
    return number && *number == 0.0;
}

// An empty value, or a zero the format hides, prints nothing whatever the kind.
bool printsNothing(const QVariant& value, const DisplayFormat& format)
{
    // Boolean is exempt from hideZeros because a zero there is a real answer, "Ne".
    return isEmptyValue(value)
        || (format.hideZeros && format.kind != DisplayFormat::Kind::Boolean && isZero(value));
}

using Printed = PrintedAs::Kind;

// Goes by type, not content: the string "12" is no number here, because plainText passes it
// through as text.
bool isNumberValue(const QVariant& value)
{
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
        return true;
    default:
        return false;
    }
}

// The reading of plainText.
PrintedAs plainPrinted(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {Printed::Boolean, kBooleanPattern};
    case QMetaType::QDate:
        return calendarFrom(value) ? PrintedAs{Printed::Date, kDatePattern} : PrintedAs{};
    case QMetaType::QDateTime:
        return calendarFrom(value) ? PrintedAs{Printed::DateTime, kDateTimePattern} : PrintedAs{};
    case QMetaType::QTime:
        return {Printed::Time, kTimePattern};
    default:
        return {isNumberValue(value) ? Printed::Number : Printed::Text, {}};
    }
}

// The caller's `kind` tells Number from Currency, since both go through the same reading. The text
// "abc" under either one is reported as Text.
PrintedAs numberPrinted(const QVariant& value, Printed kind, const QString& pattern, const QString& fallback)
{
    if (!numberFrom(value))
        return plainPrinted(value);
    // numberText falls back as well when the pattern has no digits.
    return {kind, NumberPattern::parse(pattern) ? pattern : fallback};
}

PrintedAs datePrinted(const QVariant& value, Printed kind, const QString& pattern, const QString& fallback)
{
    const QString& used = pattern.isEmpty() ? fallback : pattern;
    if (calendarFrom(value))
        return {kind, used};
    // The format asked for a date, but only a time could be read, so the kind becomes Time while
    // the pattern stays the one dateText prints with.
    if (timeFrom(value))
        return {Printed::Time, used};
    return plainPrinted(value);
}

PrintedAs customPrinted(const QVariant& value, const QString& pattern)
{
    if (pattern.isEmpty())
        return plainPrinted(value);
    const bool numberPattern = pattern.contains(u'#') || pattern.contains(u'0');
    // The second test for a semicolon is needed because a Bool gets here with any pattern: under
    // "0" it prints by "Ano;Ne", and that pattern is the one to report.
    if (value.typeId() == QMetaType::Bool || (!numberPattern && pattern.contains(u';')))
        return truthFrom(value) ? PrintedAs{Printed::Boolean, pattern.contains(u';') ? pattern : kBooleanPattern}
                                : plainPrinted(value);
    // A QTime passes DateTime as its kind too, and datePrinted changes it to Time when the value
    // has no date.
    if (isDateOrTimeValue(value))
        return datePrinted(value, value.typeId() == QMetaType::QDate ? Printed::Date : Printed::DateTime, pattern,
                           pattern);
    if (numberPattern && numberFrom(value))
        return {Printed::Number, pattern};
    // The value is not a typed date here, so its type cannot tell a date from a date with time;
    // DateTime is reported for both.
    if (!numberPattern && looksLikeDatePattern(pattern) && calendarFrom(value))
        return {Printed::DateTime, pattern};
    return plainPrinted(value);
}

} // namespace

const QLocale& reportLocale()
{
    // Built on the first call and shared from then on; the language makes that first construction
    // safe between threads.
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

QString formatValue(const QVariant& value, const DisplayFormat& format)
{
    if (printsNothing(value, format))
        return {};
    switch (format.kind) {
    case DisplayFormat::Kind::None:
        return plainText(value);
    case DisplayFormat::Kind::Number:
        return numberText(value, format.pattern, kNumberPattern);
    case DisplayFormat::Kind::Currency:
        return numberText(value, format.pattern, kCurrencyPattern);
    case DisplayFormat::Kind::Date:
        return dateText(value, format.pattern, kDatePattern);
    case DisplayFormat::Kind::Time:
        return timeText(value, format.pattern);
    case DisplayFormat::Kind::DateTime:
        return dateText(value, format.pattern, kDateTimePattern);
    case DisplayFormat::Kind::Boolean:
        return booleanText(value, format.pattern);
    case DisplayFormat::Kind::Custom:
        return customText(value, format.pattern);
    }
    // Each kind returns above; this line is for a value outside the enumeration.
    return plainText(value);
}

PrintedAs printedAs(const QVariant& value, const DisplayFormat& format)
{
    if (printsNothing(value, format))
        return {};
    switch (format.kind) {
    case DisplayFormat::Kind::None:
        return plainPrinted(value);
    case DisplayFormat::Kind::Number:
        return numberPrinted(value, Printed::Number, format.pattern, kNumberPattern);
    case DisplayFormat::Kind::Currency:
        return numberPrinted(value, Printed::Currency, format.pattern, kCurrencyPattern);
    case DisplayFormat::Kind::Date:
        return datePrinted(value, Printed::Date, format.pattern, kDatePattern);
    case DisplayFormat::Kind::Time:
        // timeText chooses the same way: a value with no readable time prints plainly, and an
        // empty pattern means "H:mm".
        return timeFrom(value) ? PrintedAs{Printed::Time, format.pattern.isEmpty() ? kTimePattern : format.pattern}
                               : plainPrinted(value);
    case DisplayFormat::Kind::DateTime:
        return datePrinted(value, Printed::DateTime, format.pattern, kDateTimePattern);
    case DisplayFormat::Kind::Boolean:
        return truthFrom(value)
            ? PrintedAs{Printed::Boolean, format.pattern.contains(u';') ? format.pattern : kBooleanPattern}
            : plainPrinted(value);
    case DisplayFormat::Kind::Custom:
        return customPrinted(value, format.pattern);
    }
    return plainPrinted(value);
}

} // namespace sestava::script
