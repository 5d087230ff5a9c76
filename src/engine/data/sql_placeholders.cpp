/*
 * Finds the ":name" parameters in an SQL text by scanning it once from left to right. Quoted
 * literals, comments and dollar-quoted bodies are skipped whole, so a colon inside them starts no
 * parameter.
 */
#include "data/sql_placeholders.h"

namespace sestava::data {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past the quote that closes the literal opened at `open`; a
// doubled quote stands for itself. Unclosed: the end of the text.
qsizetype skipQuoted(const QString& sql, qsizetype open)
{
    const QChar quote = sql.at(open);
    qsizetype i = open + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            // In 'it''s' the quote pair after "it" is stepped over, and the literal ends at the
            // last quote.
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// "$tag$ ... $tag$" (PostgreSQL); returns `open` when the '$' starts no such quote.
qsizetype skipDollarQuoted(const QString& sql, qsizetype open)
{
    qsizetype i = open + 1;
    if (i < sql.size() && sql.at(i).isDigit())
        return open; // "$1" is a positional parameter
    while (i < sql.size() && isNamePart(sql.at(i)))
        ++i;
    if (i >= sql.size() || sql.at(i) != u'$')
        return open;
    // The delimiter includes both dollar signs: "$a$" for a tagged quote, "$$" for one without a
    // tag. An unclosed quote runs to the end of the text.
    const QString delimiter = sql.mid(open, i - open + 1);
    const qsizetype close = sql.indexOf(delimiter, i + 1);
    return close < 0 ? sql.size() : close + delimiter.size();
}

} // namespace

QStringList sqlParameterNames(const QString& sql)
{
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar after = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = skipQuoted(sql, i);
        } else if (c == u'-' && after == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (c == u'/' && after == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'$') {
            const qsizetype end = skipDollarQuoted(sql, i);
            // An unchanged index means a lone '$'; stepping over it keeps the loop moving.
            i = end == i ? i + 1 : end;
        } else if (c == u':' && after == u':') {
            // Takes both colons of a PostgreSQL cast at once; otherwise "x::int" would yield a
            // parameter "int".
            i += 2;
        } else if (c == u':' && isNameStart(after)) {
            qsizetype end = i + 1;
            while (end < n && isNamePart(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            // A repeated parameter is listed once, at its first place; names differing in case
            // count as different.
            if (!names.contains(name))
                names.append(name);
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace sestava::data
