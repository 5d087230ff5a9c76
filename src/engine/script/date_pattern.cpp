/*
 * Cuts a Qt date pattern into pieces once, in the constructor, and prints from those pieces
 * afterwards. The constructor walks the pattern in runs of one repeated character. The first run
 * it has no piece for sets m_useLocale, and format then hands the entire pattern to the report
 * locale.
 */
#include "script/date_pattern.h"

#include "script/display_format.h"

#include <QDateTime>

namespace sestava::script {

namespace {

// How many times `c` repeats from `at`.
qsizetype runLength(const QString& text, qsizetype at)
{
    qsizetype n = 1;
    while (at + n < text.size() && text.at(at + n) == text.at(at))
        ++n;
    return n;
}

void appendNumber(QString& out, int value, int minDigits)
{
    // Twelve places are enough for the ten digits of a 32-bit int. Digits are stored last first
    // and read back in reverse: 7 with minDigits 2 is stored as "7", "0" and comes out as "07".
    char16_t digits[12];
    int n = 0;
    unsigned rest = unsigned(value < 0 ? -value : value);
    do {
        digits[n++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    while (n < minDigits)
        digits[n++] = u'0';
    if (value < 0)
        out += u'-';
    while (n > 0)
        out += QChar(digits[--n]);
}

} // namespace

DatePattern::DatePattern(const QString& pattern) : m_pattern(pattern)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const qsizetype n = runLength(pattern, i);
        auto take = [&](Field one, Field two, qsizetype longest) {
            // "MMM" is a run of 3 against a limit of 2, so it gives up on pieces.
            if (n > longest) {
                m_useLocale = true;
                return;
            }
            m_pieces.push_back(Piece{n == 1 ? one : two, QChar()});
        };
        switch (c.unicode()) {
        case 'd': take(Field::Day, Field::Day2, 2); break;
        case 'M': take(Field::Month, Field::Month2, 2); break;
        // Both letters mean the 24-hour clock here, because an AM/PM mark is a letter and sends
        // the pattern to the locale.
        case 'H':
        case 'h': take(Field::Hour, Field::Hour2, 2); break;
        case 'm': take(Field::Minute, Field::Minute2, 2); break;
        case 's': take(Field::Second, Field::Second2, 2); break;
        case 'y':
            if (n == 2 || n == 4)
                m_pieces.push_back(Piece{n == 2 ? Field::Year2 : Field::Year4, QChar()});
            else
                m_useLocale = true;
            break;
        default:
            if (c.isLetter() || c == u'\'') {
                m_useLocale = true; // names, AM/PM, zones, quoted text
            } else {
                for (qsizetype k = 0; k < n; ++k)
                    m_pieces.push_back(Piece{Field::Literal, c});
            }
        }
        if (m_useLocale)
            break;
        i += n;
    }
}

QString DatePattern::format(QDate date, QTime time) const
{
    // The pieces stop at the run that set the flag, so they must not be used here.
    if (m_useLocale)
        return reportLocale().toString(QDateTime(date, time), m_pattern);
    int year = 0;
    int month = 0;
    int day = 0;
    // A null date, as passed for bare times, gives zeros, which only date fields would print.
    date.getDate(&year, &month, &day); // QDate works each field out anew
    QString out;
    out.reserve(qsizetype(m_pieces.size()) + 4);
    for (const Piece& piece : m_pieces) {
        switch (piece.field) {
        case Field::Literal: out += piece.literal; break;
        case Field::Day: appendNumber(out, day, 1); break;
        case Field::Day2: appendNumber(out, day, 2); break;
        case Field::Month: appendNumber(out, month, 1); break;
        case Field::Month2: appendNumber(out, month, 2); break;
        // 2005 leaves 5, and the two-digit minimum makes it "05".
        case Field::Year2: appendNumber(out, year % 100, 2); break;
        case Field::Year4: appendNumber(out, year, 4); break;
        case Field::Hour: appendNumber(out, time.hour(), 1); break;
        case Field::Hour2: appendNumber(out, time.hour(), 2); break;
        case Field::Minute: appendNumber(out, time.minute(), 1); break;
        case Field::Minute2: appendNumber(out, time.minute(), 2); break;
        case Field::Second: appendNumber(out, time.second(), 1); break;
        case Field::Second2: appendNumber(out, time.second(), 2); break;
        }
    }
    return out;
}

} // namespace sestava::script
