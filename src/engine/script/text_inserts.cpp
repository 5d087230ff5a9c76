/*
 * Cuts a text into literal pieces and bracketed inserts in one forward pass. splitInserts()
 * gathers literal characters until a single "[", then insertEnd() finds the matching bracket,
 * using skipString() to step over quoted strings. An insert that is not closed stops the pass: the
 * pieces already stored stay, but the literal text gathered just before it is not added.
 */
#include "script/text_inserts.h"

namespace sestava::script {

namespace {

// The offset just past the string literal starting at `quote`, or -1.
qsizetype skipString(const QString& text, qsizetype quote)
{
    const QChar mark = text.at(quote);
    for (qsizetype i = quote + 1; i < text.size(); ++i) {
        if (text.at(i) == u'\\')
            ++i;
        else if (text.at(i) == mark)
            return i + 1;
    }
    return -1;
}

// The offset of the "]" closing the insert opened at `open`, or -1.
qsizetype insertEnd(const QString& text, qsizetype open)
{
    // For [a[0]] the depth goes 1, 2, 1, 0, and the result is offset 5.
    int depth = 0;
    for (qsizetype i = open; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = skipString(text, i);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

} // namespace

TextSplit splitInserts(const QString& text)
{
    TextSplit split;
    QString literal;
    qsizetype literalStart = 0;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            split.pieces.push_back(TextPiece{false, literal, literalStart});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c != u'[') {
            if (literal.isEmpty())
                literalStart = i;
            literal += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == u'[') {
            // The offset is that of the first of the two brackets; the piece's text is then
            // shorter than its source.
            if (literal.isEmpty())
                literalStart = i;
            literal += u'[';
            i += 2;
            continue;
        }
        const qsizetype end = insertEnd(text, i);
        if (end < 0) {
            split.ok = false;
            split.errorOffset = i;
            return split;
        }
        flushLiteral();
        // In "Hi [a]" the literal starts at 0 and the insert's text at 4.
        split.pieces.push_back(TextPiece{true, text.mid(i + 1, end - i - 1), i + 1});
        i = end + 1;
    }
    flushLiteral();
    return split;
}

} // namespace sestava::script
