/*
 * Prints a number without a pattern, in as few digits as identify it, with a decimal comma. The
 * value is first reduced to bare digits and a power of ten, then layout places the comma or
 * chooses the exponent form. Zero and non-finite values are answered before that, because the
 * digit reader relies on an exponent being present.
 */
#include "script/plain_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sestava::script {

namespace {

// Decimal digits of |value| without the point ("79985181"), and the power of
// ten of the first one (5 for 799851.81).
struct Digits {
    char text[32];
    int count = 0;
    int exponent = 0;
};

// Reads what std::to_chars wrote in scientific form ("7.9985181e+05").
void readScientific(const char* begin, const char* end, Digits& out)
{
    const char* e = std::find(begin, end, 'e');
    for (const char* c = begin; c != e; ++c) {
        if (*c != '.')
            out.text[out.count++] = *c;
    }
    // Needed for the fixed 15-digit form, where 0.1 + 0.2 arrives as 3.00000000000000e-01 and must
    // shrink to "3". One digit is kept.
    while (out.count > 1 && out.text[out.count - 1] == '0')
        --out.count;
    // std::from_chars accepts a minus but no plus, so the plus is stepped over.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, out.exponent);
}

// Tries the shortest text that reads back as the same Number. A float never needs more than nine
// digits, so the second pass concerns doubles.
template <typename Number>
Digits shortestDigits(Number magnitude)
{
    Digits digits;
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    readScientific(buffer, written.ptr, digits);
    // Below 1e15 fifteen digits keep every integer digit; more are noise
    // of binary fractions (0.30000000000000004).
    if (digits.count > 15 && magnitude < Number(1e15)) {
        // readScientific appends, so the digits of the first pass must be cleared. Precision 14
        // means 14 digits after the first, 15 in all.
        digits = Digits();
        written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
        readScientific(buffer, written.ptr, digits);
    }
    return digits;
}

QString layout(const Digits& d, bool negative)
{
    char16_t text[64];
    qsizetype length = 0;
    if (negative)
        text[length++] = u'-';
    // Positions past the stored digits read as zero: 1500 is kept as "15" with exponent 3 and
    // prints as "1500".
    auto digit = [&d](int i) { return i < d.count ? char16_t(d.text[i]) : u'0'; };
    // The same limits as JavaScript's own number text: 1e21 gives "1E+21" and 1.5e-7 gives
    // "1,5E-07", with at least two exponent digits.
    if (d.exponent >= 21 || d.exponent < -6) {
        text[length++] = digit(0);
        if (d.count > 1) {
            text[length++] = u',';
            for (int i = 1; i < d.count; ++i)
                text[length++] = digit(i);
        }
        text[length++] = u'E';
        text[length++] = d.exponent < 0 ? u'-' : u'+';
        const int power = std::abs(d.exponent);
        if (power >= 100)
            text[length++] = char16_t(u'0' + power / 100);
        text[length++] = char16_t(u'0' + power / 10 % 10);
        text[length++] = char16_t(u'0' + power % 10);
    } else if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent; ++i)
            text[length++] = digit(i);
        if (d.count > d.exponent + 1) {
            text[length++] = u',';
            for (int i = d.exponent + 1; i < d.count; ++i)
                text[length++] = digit(i);
        }
    } else {
        text[length++] = u'0';
        text[length++] = u',';
        // One zero for each place between the comma and the first digit: 0.00012 has exponent -4,
        // so three zeros precede "12".
        for (int i = d.exponent; i < -1; ++i)
            text[length++] = u'0';
        for (int i = 0; i < d.count; ++i)
            text[length++] = digit(i);
    }
    // QChar is one UTF-16 unit, so the buffer can be read as QChars; QString copies them by
    // length, without a terminator.
    return QString(reinterpret_cast<const QChar*>(text), length);
}

template <typename Number>
QString plain(Number value)
{
    if (!std::isfinite(value))
        return nonFiniteNumber(double(value));
    if (value == 0)
        return QStringLiteral("0"); // -0 too
    return layout(shortestDigits(std::abs(value)), value < 0);
}

} // namespace

QString plainNumber(double value)
{
    return plain(value);
}

// Kept apart from the double version so that 0.1f prints as "0,1"; widened to double it would show
// 0,100000001490116.
QString plainNumber(float value)
{
    return plain(value);
}

QString nonFiniteNumber(double value)
{
    // NaN is tested first, since it compares false with 0 and would print as infinity. Callers
    // pass only non-finite values; a finite one would also come out as infinity.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
}

} // namespace sestava::script
