/*
 * Translates number, date and boolean display patterns into spreadsheet cell formats. The three
 * functions share no state: each rewrites the fields of its pattern in spreadsheet syntax and
 * passes other text through quoted(), so that letters in it are not taken for format codes. The
 * date walk also copies some punctuation as it stands.
 */
#include "script/spreadsheet_format.h"

#include "script/number_pattern.h"

using namespace Qt::StringLiterals;

namespace sestava::script {

namespace {

// Literal text in quotes, spaces between them (a quote itself cannot be
// inside them).
QString quoted(const QString& text)
{
    QString out;
    // True while a quoted run is being written. Spaces and quote marks end the run and stand
    // outside it, so Kč za ks becomes "Kč" "za" "ks"; a no-break space comes out as a plain one.
    bool open = false;
    for (QChar c : text) {
        if (c == u' ' || c == QChar(0x00a0) || c == u'"') {
            if (open)
                out += u'"';
            open = false;
            out += c == u'"' ? u"\\\""_s : u" "_s;
            continue;
        }
        if (!open)
            out += u'"';
        open = true;
        out += c;
    }
    if (open)
        out += u'"';
    return out;
}

// Characters a spreadsheet format shows as they stand in a date.
bool plainDateLiteral(QChar c)
{
    return c == u' ' || c == u'.' || c == u',' || c == u'/' || c == u':' || c == u'-' || c == u'(' || c == u')';
}

} // namespace

QString spreadsheetNumberFormat(const QString& numberPattern)
{
    const auto parsed = NumberPattern::parse(numberPattern);
    if (!parsed)
        return u"General"_s;
    const NumberPattern& p = *parsed;
    QString digits;
    // With grouping, one required digit gives #,##0 and three give #,000.
    if (p.grouping)
        digits = p.minIntegerDigits <= 1 ? u"#,##0"_s : u"#,"_s + QString(p.minIntegerDigits, u'0');
    else
        digits = QString(p.minIntegerDigits, u'0');
    // Required decimals are zeros and optional ones hashes: two to four decimals give .00##.
    if (p.maxDecimals > 0)
        digits += u'.' + QString(p.minDecimals, u'0') + QString(p.maxDecimals - p.minDecimals, u'#');
    const QString prefix = p.prefix.isEmpty() ? QString() : quoted(p.prefix);
    const QString suffix = p.suffix.isEmpty() ? QString() : quoted(p.suffix);
    return prefix + digits + suffix;
}

QString spreadsheetDateFormat(const QString& datePattern)
{
    QString out;
    QString literal;
    const auto flush = [&] {
        out += quoted(literal);
        literal.clear();
    };
    const qsizetype n = datePattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = datePattern.at(i);
        // A run of the same character is handled as one field, so MMMM is not read as four
        // separate months.
        qsizetype run = 1;
        while (i + run < n && datePattern.at(i + run) == c)
            ++run;
        if (c == u'\'') {
            // '' is a quote; 'text' is text.
            if (run >= 2) {
                // Each pair is one quote mark. A run of three yields one mark and leaves the third
                // to open quoted text on the next turn.
                literal += QString(run / 2, u'\'');
                i += run / 2 * 2;
                continue;
            }
            // Without a closing quote the text reaches to the end of the pattern.
            const qsizetype end = datePattern.indexOf(u'\'', i + 1);
            literal += datePattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        QString field;
        bool isField = true;
        switch (c.unicode()) {
        case 'd': field = QString(std::min<qsizetype>(run, 4), u'd'); break;
        case 'M': field = QString(std::min<qsizetype>(run, 4), u'm'); break;
        case 'y': field = run >= 3 ? u"yyyy"_s : u"yy"_s; break;
        case 'h':
        case 'H': field = run >= 2 ? u"hh"_s : u"h"_s; break;
        case 'm': field = run >= 2 ? u"mm"_s : u"m"_s; break;
        case 's': field = run >= 2 ? u"ss"_s : u"s"_s; break;
        case 'A':
        case 'a':
            // "AP" and "ap" are AM/PM, a lone "A" is A/P.
            if (i + 1 < n && datePattern.at(i + 1).toLower() == u'p') {
                field = u"AM/PM"_s;
                // The run counted equal letters, but here it must be the number of characters used
                // up, or the "p" would be read again as text.
                run = 2;
            } else {
                field = u"A/P"_s;
                run = 1;
            }
            break;
        // The field brings its own point, and the one already written is dropped below: ss.zzz
        // becomes ss.000.
        case 'z': field = u".000"_s; break;
        case 't': break; // time zones are not kept in cells
        default:
            isField = false;
            break;
        }
        if (!isField) {
            for (qsizetype k = 0; k < run; ++k) {
                if (plainDateLiteral(c)) {
                    // Text gathered so far must go out first to keep its place before this
                    // character.
                    flush();
                    out += c;
                } else {
                    literal += c;
                }
            }
        } else {
            flush();
            // Milliseconds follow the seconds' decimal point.
            if (c == u'z' && out.endsWith(u'.'))
                out.chop(1);
            out += field;
        }
        i += run;
    }
    flush();
    return out;
}

QString spreadsheetBooleanFormat(const QString& booleanPattern)
{
    // Ano;Ne gives "Ano";"Ano";"Ne". Without a semicolon the index is -1, and both halves are the
    // whole pattern.
    const qsizetype split = booleanPattern.indexOf(u';');
    const QString yes = quoted(booleanPattern.left(split));
    const QString no = quoted(booleanPattern.mid(split + 1));
    // Positive; negative; zero.
    return yes + u';' + yes + u';' + no;
}

} // namespace sestava::script
