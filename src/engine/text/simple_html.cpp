/*
 * Turns inline markup into spans, each a piece of text with one complete style. HtmlParser
 * collects characters, decoded entities and line breaks in m_text; whenever a tag changes the
 * style, the collected text is first flushed as a span in the old style. Open tags form a stack of
 * styles, each copied from the one below and altered by applyTag. Tags it does not understand stay
 * in the text as written, and are also reported when the caller passes an error string.
 */
#include "text/text_layout.h"

#include <QColor>

#include <optional>

namespace sestava::text {

namespace {

struct Attribute {
    QString name;
    QString value;
};

// Attributes of a tag body such as `color="#ff0000" size=12`.
std::vector<Attribute> parseAttributes(QStringView body)
{
    std::vector<Attribute> out;
    qsizetype i = 0;
    const qsizetype n = body.size();
    auto skipSpace = [&] {
        while (i < n && body[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        const qsizetype nameStart = i;
        while (i < n && (body[i].isLetterOrNumber() || body[i] == u'-'))
            ++i;
        // No name character here means the end or something unexpected such as a slash; either way
        // reading stops and the attributes found so far are kept.
        if (i == nameStart)
            break;
        Attribute a{body.mid(nameStart, i - nameStart).toString().toLower(), {}};
        skipSpace();
        if (i < n && body[i] == u'=') {
            ++i;
            skipSpace();
            if (i < n && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i++];
                const qsizetype valueStart = i;
                while (i < n && body[i] != quote)
                    ++i;
                a.value = body.mid(valueStart, i - valueStart).toString();
                if (i < n)
                    ++i;
            } else {
                const qsizetype valueStart = i;
                // An unquoted value ends only at whitespace, so `size=12/` gives "12/".
                while (i < n && !body[i].isSpace())
                    ++i;
                a.value = body.mid(valueStart, i - valueStart).toString();
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

// Applies a known tag to `style`; false for a tag we do not know.
bool applyTag(const QString& name, QStringView attributes, Span& style)
{
    if (name == u"b") {
        style.font.bold = true;
    } else if (name == u"i") {
        style.font.italic = true;
    } else if (name == u"u") {
        style.flags |= std::uint8_t(page::RunFlag::Underline);
    } else if (name == u"s") {
        style.flags |= std::uint8_t(page::RunFlag::StrikeOut);
    } else if (name == u"sub") {
        // Plain assignment: of nested <sub> and <sup> the inner one wins.
        style.script = -1;
    } else if (name == u"sup") {
        style.script = 1;
    } else if (name == u"font") {
        for (const Attribute& a : parseAttributes(attributes)) {
            if (a.name == u"color") {
                const QColor color = QColor::fromString(a.value);
                // Values that cannot be used are ignored, here and for face and size, so the text
                // keeps the style inherited from the enclosing tag.
                if (color.isValid())
                    style.color = color.rgba();
            } else if (a.name == u"face" && !a.value.trimmed().isEmpty()) {
                style.font.family = a.value.trimmed();
            } else if (a.name == u"size") {
                bool ok = false;
                const double size = a.value.toDouble(&ok); // points
                if (ok && size > 0.0 && size <= 1000.0)
                    style.font.sizePt = size;
            }
        }
    } else {
        return false;
    }
    return true;
}

// Decodes the part between '&' and ';'. Names are case-sensitive, and numbers may be decimal or
// hex: "#65" and "#x41" both give 'A'. With no result the caller keeps the '&' as plain text.
std::optional<char32_t> entity(QStringView name)
{
    if (name == u"amp") return U'&';
    if (name == u"lt") return U'<';
    if (name == u"gt") return U'>';
    if (name == u"quot") return U'"';
    if (name == u"apos") return U'\'';
    if (name == u"nbsp") return char32_t(0x00A0);
    if (name.size() > 1 && name[0] == u'#') {
        bool ok = false;
        const bool hex = name.size() > 2 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and values above the Unicode range are not characters that can stand
        // alone in text.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
            return char32_t(code);
    }
    return std::nullopt;
}

class HtmlParser {
public:
    // With `error` set, a tag that is not understood is a fault (the first
    // one is described there) instead of literal text.
    HtmlParser(const Span& base, QString* error)
        : m_error(error)
    {
        // The base style lies at the bottom without a tag and is never removed, so style() is
        // valid at all times.
        m_stack.push_back({QString(), base});
    }

    std::vector<Span> parse(const QString& html)
    {
        const qsizetype n = html.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = html[i];
            if (c == u'<') {
                const qsizetype close = html.indexOf(u'>', i + 1);
                if (close > i && tag(QStringView(html).mid(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
                const bool named = close > i + 1 && (html[i + 1].isLetter() || html[i + 1] == u'/');
                // Does nothing without an error string. In both cases only the '<' is then added
                // as text, and scanning goes on with the character after it.
                fault(named ? QStringLiteral("neznámá nebo chybná značka <%1>").arg(html.mid(i + 1, close - i - 1))
                            : QStringLiteral("znak „<“ nezačíná žádnou značku (samotný se píše &lt;)"));
            } else if (c == u'&') {
                const qsizetype semi = html.indexOf(u';', i + 1);
                // Limits the name to 9 characters, enough for the longest plain hex form
                // "#x10FFFF", so an '&' in ordinary text is not paired with a distant semicolon.
                if (semi > i && semi - i <= 10) {
                    if (auto cp = entity(QStringView(html).mid(i + 1, semi - i - 1))) {
                        m_text += QString::fromUcs4(&*cp, 1);
                        i = semi + 1;
                        continue;
                    }
                }
            }
            m_text += c;
            ++i;
        }
        flush();
        // Being left open is only reported; the spans are complete, as the last flush has already
        // run.
        if (m_stack.size() > 1)
            fault(QStringLiteral("značka <%1> není uzavřena").arg(m_stack.back().tag));
        // Moves the result out, so a parser serves for a single parse.
        return std::move(m_spans);
    }

private:
    // Each level holds the full style, not just the change, so closing a tag means no more than
    // dropping its level.
    struct Level {
        QString tag;
        Span style;
    };

    const Span& style() const { return m_stack.back().style; }

    void fault(const QString& message)
    {
        if (m_error && m_error->isEmpty())
            *m_error = message;
    }

    // Handles the inside of <...>; false when it is not a tag we know, so
    // that the caller keeps it as text.
    bool tag(QStringView body)
    {
        const bool closing = body.startsWith(u'/');
        if (closing)
            body = body.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && body[nameEnd].isLetter())
            ++nameEnd;
        const QString name = body.left(nameEnd).toString().toLower();
        QStringView rest = body.mid(nameEnd);
        if (name == u"br") {
            // Accepts <br>, <br/> and <br />, but not </br>.
            if (closing || !(rest.trimmed().isEmpty() || rest.trimmed() == u"/"))
                return false;
            // The break joins the current text, as the style does not change.
            m_text += u'\n';
            return true;
        }
        if (closing) {
            if (!rest.trimmed().isEmpty())
                return false;
            // Finds the innermost open tag of that name and closes it along with everything opened
            // inside it: in "<b><i>x</b>" the </b> ends the italics too, and a later </i> finds no
            // match. Index 0, the base, is left out of the search.
            for (std::size_t k = m_stack.size(); k-- > 1;) {
                if (m_stack[k].tag == name) {
                    flush();
                    m_stack.resize(k);
                    return true;
                }
            }
            return false;
        }
        // Names consist of letters only, so <b1> and <b/> are both refused here.
        if (!rest.isEmpty() && !rest[0].isSpace())
            return false;
        Span next = style();
        next.text.clear();
        if (!applyTag(name, rest, next))
            return false;
        // Has to come before the push: flush() uses the top style, and the collected text belongs
        // to the outer one.
        flush();
        m_stack.push_back({name, std::move(next)});
        return true;
    }

    // Ends the text collected so far in the current style.
    void flush()
    {
        if (m_text.isEmpty())
            return;
        const Span& s = style();
        if (!m_spans.empty()) {
            Span& prev = m_spans.back();
            if (prev.font == s.font && prev.color == s.color && prev.flags == s.flags && prev.script == s.script) {
                prev.text += m_text;
                m_text.clear();
                return;
            }
        }
        Span span = s;
        span.text = std::move(m_text);
        m_text.clear();
        m_spans.push_back(std::move(span));
    }

    QString* m_error = nullptr;
    std::vector<Level> m_stack;
    std::vector<Span> m_spans;
    QString m_text;
};

} // namespace

std::vector<Span> parseSimpleHtml(const QString& html, const Span& base, QString* error)
{
    // The base serves only as a style; its text is cleared so that it cannot turn up in the spans
    // made from it.
    Span plain = base;
    plain.text.clear();
    return HtmlParser(plain, error).parse(html);
}

} // namespace sestava::text
