/*
 * Splits a display pattern into prefix, digit counts and suffix, and prints numbers by the result.
 * Patterns come from parse or fixed; format then only reads the fields, so one pattern can print
 * many values. It rounds first, writes the digits with std::to_chars, drops optional zeros and
 * copies the rest with separators into a buffer.
 */
#include "script/number_pattern.h"

#include "script/display_format.h"
#include "script/plain_number.h"
#include "script/value_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sestava::script {

namespace {

bool isPatternChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

} // namespace

std::optional<NumberPattern> NumberPattern::parse(const QString& pattern)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'#' || pattern.at(i) == u'0') {
            start = i;
            break;
        }
    }
    if (start < 0)
        return std::nullopt;
    // A leading ',' or '.' directly before the first digit belongs to the run.
    while (start > 0 && isPatternChar(pattern.at(start - 1)))
        --start;
    // The run ends at the first other character; later '#' or '0' belong to the suffix. "#,##0.0#
    // Kč" gives the suffix " Kč", grouping, one integer digit, and one to two decimals.
    qsizetype end = start;
    while (end < pattern.size() && isPatternChar(pattern.at(end)))
        ++end;

    NumberPattern result;
    result.prefix = pattern.left(start);
    result.suffix = pattern.mid(end);
    const QStringView digits = QStringView(pattern).mid(start, end - start);
    const qsizetype point = digits.indexOf(u'.');
    const QStringView integer = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    result.grouping = integer.contains(u',');
    // At least one integer digit is kept even without a '0', so "#.##" prints 0.5 as "0,5".
    result.minIntegerDigits = std::max<int>(1, int(integer.count(u'0')));
    result.minDecimals = int(fraction.count(u'0'));
    result.maxDecimals = result.minDecimals + int(fraction.count(u'#'));
    return result;
}

NumberPattern NumberPattern::fixed(int decimals)
{
    NumberPattern result;
    // Grouping and the single integer digit come from the member defaults; a negative count
    // becomes 0.
    result.minDecimals = result.maxDecimals = std::clamp(decimals, 0, 15);
    return result;
}

QString NumberPattern::format(double value) const
{
    double rounded = roundHalfAway(value, maxDecimals);
    if (rounded == 0.0)
        rounded = 0.0; // no "-0,00"
    // Infinity and NaN have no digits to lay out, but keep the prefix and suffix.
    if (!std::isfinite(rounded))
        return prefix + nonFiniteNumber(rounded) + suffix;
    // Digits straight from std::to_chars: QLocale's double formatting is
    // several times slower, and this runs for every printed amount.
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::abs(rounded),
                                       std::chars_format::fixed, maxDecimals);
    const char* end = written.ptr;
    // With maxDecimals 0 no point is written, so point equals end and the whole text counts as
    // integer digits.
    const char* point = std::find(static_cast<const char*>(digits), end, '.');
    // Strips zeros only down to the required decimals: with "0.0##", 1.500 becomes 1.5 and 2.000
    // becomes 2.0. A point is sure to exist here, since maxDecimals is at least 1.
    if (maxDecimals > minDecimals) {
        const char* minimum = point + 1 + minDecimals;
        while (end > minimum && end[-1] == '0')
            --end;
        if (end == point + 1)
            end = point; // all optional decimals were zero: no comma either
    }
    const qsizetype integerDigits = point - digits;
    char16_t text[600];
    qsizetype length = 0;
    if (rounded < 0)
        text[length++] = u'-';
    // Pads on the left, so "000" prints 7 as "007"; the limit of 64 keeps a long run of zeros in
    // the pattern from filling the buffer.
    for (qsizetype pad = integerDigits; pad < minIntegerDigits && length < 64; ++pad)
        text[length++] = u'0';
    for (qsizetype i = 0; i < integerDigits; ++i) {
        // A separator goes wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5. The test on i prevents one in front of 123456.
        if (grouping && i > 0 && (integerDigits - i) % 3 == 0)
            text[length++] = u'\u00a0'; // no-break space, as the Czech locale groups
        text[length++] = char16_t(digits[i]);
    }
    if (point != end) {
        text[length++] = u',';
        for (const char* c = point + 1; c != end; ++c)
            text[length++] = char16_t(*c);
    }
    QString out;
    out.reserve(prefix.size() + length + suffix.size());
    out += prefix;
    out += QStringView(text, length);
    out += suffix;
    return out;
}

} // namespace sestava::script
