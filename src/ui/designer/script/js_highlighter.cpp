/*
 * Colours a script one line at a time: the pattern rules run first, in the order the constructor
 * adds them, then block comments are painted over the result. The block state carries an open
 * comment from one line to the next.
 */
#include "designer/script/js_highlighter.h"

namespace sestava::designer {

namespace {

QTextCharFormat colored(const QColor& color, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(color);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

enum BlockState { Plain = 0, InComment = 1 };

} // namespace

JsHighlighter::JsHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    const QString keywords = QStringLiteral(
        "\\b(?:break|case|catch|class|const|continue|default|delete|do|else|false|finally|for|function|if|in|"
        "instanceof|let|new|null|return|switch|this|throw|true|try|typeof|undefined|var|void|while)\\b");
    const QString report = QStringLiteral(
        "\\b(?:Page|TotalPages|Line|Date|Time|Now|SUM|COUNT|AVG|MIN|MAX|IIF|IsNull|FormatNumber|FormatCurrency|"
        "FormatDate|FormatDateTime|Str|Round|Upper|Lower|Trim|Left|Right|Copy|Length)\\b");
    // Order matters, since a later rule paints over an earlier one: the 12 in "12 items" is first
    // coloured as a number, then as part of the string.
    m_rules.push_back({QRegularExpression(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b")), colored(QColor(0x8a, 0x3b, 0x00))});
    m_rules.push_back({QRegularExpression(keywords), colored(QColor(0x00, 0x33, 0x99), true)});
    m_rules.push_back({QRegularExpression(report), colored(QColor(0x6a, 0x1b, 0x9a))});
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    m_rules.push_back({QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'")),
                       colored(QColor(0x1b, 0x7a, 0x1b))});
    m_comment = colored(QColor(0x70, 0x70, 0x70), false, true);
    m_rules.push_back({QRegularExpression(QStringLiteral("//[^\n]*")), m_comment});
}

void JsHighlighter::highlightBlock(const QString& text)
{
    for (const Rule& rule : m_rules)
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    // Block comments, which may span lines.
    setCurrentBlockState(Plain);
    // Before the first line the state is -1, which counts as not in a comment.
    qsizetype start = previousBlockState() == InComment ? 0 : text.indexOf(QStringLiteral("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QStringLiteral("*/"), start + (previousBlockState() == InComment && start == 0 ? 0 : 2));
        qsizetype length = 0;
        if (end < 0) {
            // Qt highlights the following line again when this state changes, so opening or
            // closing a comment recolours the lines below.
            setCurrentBlockState(InComment);
            length = text.size() - start;
        } else {
            length = end - start + 2;
        }
        setFormat(int(start), int(length), m_comment);
        start = end < 0 ? -1 : text.indexOf(QStringLiteral("/*"), start + length);
    }
}

} // namespace sestava::designer
