/*
 * Turns the text of an expression into a flat list of tokens with source offsets, or stops at the
 * first error and records its position. The run loop calls step, which looks at one or two
 * characters and picks the branch that consumes a comment, string, name, number or bracket. One
 * stack serves both balance and nesting: a backtick and the "${" inside it are pushed like
 * brackets, so the "}" that closes a substitution sends the scan back into template text.
 * Position, stack and result are shared by the methods, so a Scanner serves one run.
 */
#include "script/expression_scanner.h"

namespace sestava::script {

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isIdentifierPart(QChar c)
{
    // Digits and combining marks may continue a name but not begin it: x1 is one identifier, while
    // 1x is scanned as a number.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.category() == QChar::Mark_NonSpacing;
}

QChar closerOf(QChar opener)
{
    switch (opener.unicode()) {
    case '(': return u')';
    case '[': return u']';
    default: return u'}'; // '{' and the '$' of a template substitution
    }
}

class Scanner {
public:
    explicit Scanner(const QString& source) : m_s(source) {}

    ScanResult run()
    {
        while (m_result.ok && m_i < m_s.size())
            step();
        // The innermost opener is reported, so "(a[1" complains about "[" at offset 2. A backtick
        // cannot be left here, because scanTemplate fails by itself when the text ends.
        if (m_result.ok && !m_open.empty()) {
            const Open& open = m_open.back();
            if (open.bracket == u'$')
                fail(open.offset, QStringLiteral("Vložení „${“ v řetězci není uzavřeno „}“."));
            else
                fail(open.offset, QStringLiteral("Závorka „%1“ není uzavřena.").arg(open.bracket));
        }
        // Moves the tokens out, which leaves the scanner spent.
        return std::move(m_result);
    }

private:
    // An opener still waiting for its closer; '$' stands for "${", which keeps it apart from a
    // plain '{' that also closes with '}'. The offset is where an error message points.
    struct Open {
        QChar bracket;
        qsizetype offset;
    };

    // Yields a null QChar past the end, so looking ahead at the last character needs no separate
    // length check.
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s.at(i) : QChar(); }

    // Only records the error; the caller must return right away. The run loop then sees ok as
    // false and stops, with the tokens read so far still in the result.
    void fail(qsizetype offset, QString message)
    {
        m_result.ok = false;
        m_result.errorOffset = offset;
        m_result.errorMessage = std::move(message);
    }

    void addToken(Token::Kind kind, qsizetype begin, qsizetype end, QString text)
    {
        m_result.tokens.push_back(Token{kind, begin, end, std::move(text)});
    }

    void step()
    {
        const QChar c = m_s.at(m_i);
        if (c.isSpace()) {
            ++m_i;
        } else if (c == u'/' && at(m_i + 1) == u'/') {
            while (m_i < m_s.size() && m_s.at(m_i) != u'\n')
                ++m_i;
        } else if (c == u'/' && at(m_i + 1) == u'*') {
            const qsizetype end = m_s.indexOf(QStringLiteral("*/"), m_i + 2);
            if (end < 0)
                return fail(m_i, QStringLiteral("Komentář „/*“ není ukončen „*/“."));
            m_i = end + 2;
        } else if (c == u'\'' || c == u'"') {
            scanString(c);
        } else if (c == u'`') {
            m_open.push_back(Open{u'`', m_i});
            ++m_i;
            scanTemplate();
        } else if (isIdentifierStart(c)) {
            const qsizetype begin = m_i;
            while (m_i < m_s.size() && isIdentifierPart(m_s.at(m_i)))
                ++m_i;
            addToken(Token::Kind::Identifier, begin, m_i, m_s.mid(begin, m_i - begin));
        } else if (c.isDigit() || (c == u'.' && at(m_i + 1).isDigit())) {
            const qsizetype begin = m_i;
            while (m_i < m_s.size()) {
                const QChar d = m_s.at(m_i);
                // A sign belongs to the number only directly after an e, so 1e+5 is one token but
                // 1+5 is three. Looking back is within range because the first character is a
                // digit or a point, never a sign.
                const bool exponentSign = (d == u'+' || d == u'-')
                                          && (m_s.at(m_i - 1) == u'e' || m_s.at(m_i - 1) == u'E');
                if (!(d.isLetterOrNumber() || d == u'.' || d == u'_' || exponentSign))
                    break;
                ++m_i;
            }
            addToken(Token::Kind::Number, begin, m_i, m_s.mid(begin, m_i - begin));
        } else if (c == u'(' || c == u'[' || c == u'{') {
            m_open.push_back(Open{c, m_i});
            addToken(Token::Kind::Punctuator, m_i, m_i + 1, QString(c));
            ++m_i;
        } else if (c == u')' || c == u']' || c == u'}') {
            closeBracket(c);
        } else if (c == u'=' && at(m_i + 1) == u'>') {
            // The arrow is the one operator kept whole; others come out one character at a time,
            // so "==" gives two "=" tokens.
            addToken(Token::Kind::Punctuator, m_i, m_i + 2, QStringLiteral("=>"));
            m_i += 2;
        } else {
            addToken(Token::Kind::Punctuator, m_i, m_i + 1, QString(c));
            ++m_i;
        }
    }

    void closeBracket(QChar c)
    {
        if (m_open.empty())
            return fail(m_i, QStringLiteral("Přebývající závorka „%1“.").arg(c));
        const Open open = m_open.back();
        // A mismatch is an error even if the right opener lies deeper in the stack: "(a]" fails at
        // the "]".
        if (closerOf(open.bracket) != c) {
            const QChar shown = open.bracket == u'$' ? u'{' : open.bracket;
            return fail(m_i, QStringLiteral("Závorka „%1“ neodpovídá otevřené závorce „%2“.").arg(c).arg(shown));
        }
        m_open.pop_back();
        // The "}" of a substitution gives no token. The entry below the popped one is the
        // backtick, which scanTemplate expects on top of the stack.
        if (open.bracket == u'$') { // back inside the template literal
            ++m_i;
            scanTemplate();
            return;
        }
        addToken(Token::Kind::Punctuator, m_i, m_i + 1, QString(c));
        ++m_i;
    }

    // Adds one token that spans both quotes in the source but carries the decoded text without
    // them. A raw line break ends the scan as unterminated, and the error points to the opening
    // quote.
    void scanString(QChar quote)
    {
        const qsizetype begin = m_i++;
        QString value;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c == quote) {
                ++m_i;
                addToken(Token::Kind::String, begin, m_i, std::move(value));
                return;
            }
            if (c == u'\n')
                break;
            if (c == u'\\') {
                if (!readEscape(value))
                    return fail(m_i, QStringLiteral("Neplatná úniková sekvence v řetězci."));
                continue;
            }
            value += c;
            ++m_i;
        }
        fail(begin, QStringLiteral("Řetězec není ukončen uvozovkou %1.").arg(quote));
    }

    // At a backslash; appends the escaped character and moves past it.
    bool readEscape(QString& value)
    {
        const QChar e = at(m_i + 1);
        m_i += 2;
        switch (e.unicode()) {
        case 'n': value += u'\n'; return true;
        case 't': value += u'\t'; return true;
        case 'r': value += u'\r'; return true;
        case 'b': value += u'\b'; return true;
        case 'f': value += u'\f'; return true;
        case 'v': value += u'\v'; return true;
        case '0': value += QChar(0); return true;
        case '\n': return true; // line continuation
        case 'x':
        case 'u': {
            const int digits = e == u'x' ? 2 : 4;
            bool ok = false;
            const uint code = m_s.mid(m_i, digits).toUInt(&ok, 16);
            if (!ok || m_i + digits > m_s.size())
                return false;
            value += QChar(char16_t(code));
            m_i += digits;
            return true;
        }
        default:
            // No character follows the backslash. Any other one stands for itself, which covers
            // escaped quotes and the backslash.
            if (e.isNull())
                return false;
            value += e;
            return true;
        }
    }

    // Inside a template literal, after "`" or after the "}" of a substitution.
    void scanTemplate()
    {
        // Text pieces carry offsets but an empty text. In `a${b}c` the tokens are the text at 1 to
        // 2, the identifier b at 4 to 5 and the text at 6 to 7; a piece may also be empty.
        const qsizetype begin = m_i;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c == u'\\') {
                // Skipping two characters keeps an escaped backtick or "\${" from ending the
                // piece. The escape itself is not decoded or checked.
                m_i += 2;
            } else if (c == u'`') {
                addToken(Token::Kind::TemplateText, begin, m_i, {});
                m_open.pop_back(); // the opening "`"
                ++m_i;
                return;
            } else if (c == u'$' && at(m_i + 1) == u'{') {
                addToken(Token::Kind::TemplateText, begin, m_i, {});
                m_open.push_back(Open{u'$', m_i});
                m_i += 2;
                return;
            } else {
                ++m_i;
            }
        }
        qsizetype start = begin;
        // The text ran out. The piece may begin after a substitution, so the stack is searched for
        // the backtick that opened the literal and the error points there.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->bracket == u'`') {
                start = it->offset;
                break;
            }
        }
        fail(start, QStringLiteral("Řetězec v obrácených apostrofech „`“ není ukončen."));
    }

    // A reference, not a copy: the source string must outlive the scanner.
    const QString& m_s;
    qsizetype m_i = 0;
    std::vector<Open> m_open;
    ScanResult m_result;
};

} // namespace

ScanResult scanExpression(const QString& source)
{
    return Scanner(source).run();
}

} // namespace sestava::script
