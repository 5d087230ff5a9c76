/*
 * Parses JSON text by recursive descent into a JsonNode tree and writes such trees back as text
 * without spaces. parseJson() decodes the bytes and runs one JsonParser, whose methods share the
 * position m_pos and stop at the first failure; m_error and m_pos then give the message its reason
 * and place. With a JsonArrayTaker, parseArray() hands the items of one array to the callback
 * instead of storing them, and m_onPath tells whether the current value lies on the way to that
 * array.
 */
#include "data/json_node.h"

#include <QLocale>
#include <QStringDecoder>

namespace sestava::data {

namespace {

constexpr int maxDepth = 500; // deeper input would exhaust the stack

// Good for one document: the position and the taker's state are set only at construction. The text
// and the taker are held by reference and pointer, so both must outlive the parser.
class JsonParser {
public:
    JsonParser(const QString& text, const JsonArrayTaker* taker)
        : m_text(text)
        , m_taker(taker)
    {
    }

    bool parseDocument(JsonNode& root, QString& error)
    {
        if (!parseValue(root, 0))
            return fail(error);
        // Only white space may follow the top value; "1 2" fails at the 2.
        skipSpace();
        if (m_pos < m_text.size()) {
            m_error = QStringLiteral("za koncem dat následuje další text");
            return fail(error);
        }
        return true;
    }

private:
    bool fail(QString& error) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text.at(i) == u'\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        error = QStringLiteral("řádek %1, znak %2: %3").arg(line).arg(m_pos - lineStart + 1).arg(m_error);
        return false;
    }

    bool expected(const QString& what)
    {
        // The argument carries on the word "očekáván" and so begins with its ending or a space: "a
        // hodnota" gives "očekávána hodnota".
        m_error = QStringLiteral("očekáván%1").arg(what);
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    // The null character stands for the end of the text. It equals nothing the callers look for,
    // so they need no bounds check of their own.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }

    bool parseValue(JsonNode& node, int depth)
    {
        // The top value has depth 0 and each array or object around a value adds 1, so a value
        // inside 500 of them still parses.
        if (depth > maxDepth) {
            m_error = QStringLiteral("příliš hluboké vnoření (nejvýše %1 úrovní)").arg(maxDepth);
            return false;
        }
        skipSpace();
        const QChar c = peek();
        if (c == u'{')
            return parseObject(node, depth);
        if (c == u'[')
            return parseArray(node, depth);
        if (c == u'"') {
            QString text;
            if (!parseString(text))
                return false;
            node.kind = JsonNode::Kind::String;
            node.scalar = text;
            return true;
        }
        // isDigit() also accepts digits of other scripts; parseNumber() turns those down with its
        // own message.
        if (c == u'-' || c.isDigit())
            return parseNumber(node);
        for (const bool truth : {true, false}) {
            if (matchWord(truth ? QLatin1String("true") : QLatin1String("false"))) {
                node.kind = JsonNode::Kind::Bool;
                node.scalar = truth;
                return true;
            }
        }
        if (matchWord(QLatin1String("null"))) {
            node.kind = JsonNode::Kind::Null;
            return true;
        }
        return expected(QStringLiteral("a hodnota (objekt, pole, řetězec, číslo, true, false nebo null)"));
    }

    bool matchWord(QLatin1String word)
    {
        // Near the end of the text mid() gives a shorter view, which cannot match. The position
        // moves only on a match, so the words can be tried in turn.
        if (QStringView(m_text).mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool parseObject(JsonNode& node, int depth)
    {
        node.kind = JsonNode::Kind::Object;
        ++m_pos;
        skipSpace();
        if (peek() == u'}') {
            ++m_pos;
            return true;
        }
        while (true) {
            // After a comma the loop comes back here and demands another quoted name, so a
            // trailing comma as in {"a":1,} is an error.
            skipSpace();
            if (peek() != u'"')
                return expected(QStringLiteral(" název členu v uvozovkách"));
            QString key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (peek() != u':')
                return expected(QStringLiteral("a dvojtečka za názvem členu"));
            ++m_pos;
            // keys and children grow in step, so keys[i] names children[i]; a name given twice is
            // kept twice.
            node.keys.append(key);
            // Still on the taker's path when this member is its next step.
            const int onPath = m_onPath;
            // With the path "a.b", member a of the top object raises the step from 0 to 1 and its
            // member b to 2, the path's length, at which parseArray() starts taking. Any other
            // name gives -1 for everything below it.
            m_onPath = m_taker && onPath >= 0 && onPath < m_taker->path.size() && key == m_taker->path.at(onPath)
                           ? onPath + 1
                           : -1;
            const bool parsed = parseValue(node.children.emplace_back(), depth + 1);
            // Put back so that the next member is matched against this object's step, not its
            // sibling's.
            m_onPath = onPath;
            if (!parsed)
                return false;
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return true;
            }
            return expected(QStringLiteral("a čárka nebo „}“"));
        }
    }

    bool parseArray(JsonNode& node, int depth)
    {
        node.kind = JsonNode::Kind::Array;
        // Only the first array at the taker's path, as JsonNode::member finds it.
        const bool taking = m_taker && !m_taken && m_onPath == int(m_taker->path.size());
        // Set when the array opens, so a later array at the same path, under a repeated name, goes
        // into the tree like any other.
        m_taken = m_taken || taking;
        ++m_pos;
        skipSpace();
        if (peek() == u']') {
            ++m_pos;
            return true;
        }
        const int onPath = m_onPath;
        // The path names object members only, so nothing inside an array can be on it, even when a
        // member there has a matching name.
        m_onPath = -1;
        for (size_t index = 0;; ++index) {
            if (taking) {
                JsonNode item;
                if (!parseValue(item, depth + 1))
                    return false;
                // Items leave before the rest of the document is read, so the callback may already
                // have run for many of them when the parse fails further on.
                m_taker->take(std::move(item), index);
            } else if (!parseValue(node.children.emplace_back(), depth + 1)) {
                return false;
            }
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                m_onPath = onPath;
                return true;
            }
            return expected(QStringLiteral("a čárka nebo „]“"));
        }
    }

    bool parseHex4(char16_t& out)
    {
        if (m_pos + 4 > m_text.size())
            return false;
        bool ok = false;
        out = char16_t(QStringView(m_text).mid(m_pos, 4).toUShort(&ok, 16));
        if (ok)
            m_pos += 4;
        return ok;
    }

    bool parseString(QString& out)
    {
        // Kept for the message about a missing closing quote. The caller has made sure that m_pos
        // stands on the opening one.
        const qsizetype open = m_pos;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u'"') {
                ++m_pos;
                return true;
            }
            if (c.unicode() < 0x20) {
                m_error = QStringLiteral("řídicí znak (např. konec řádku) uvnitř řetězce; zapište jej jako \\n");
                return false;
            }
            if (c != u'\\') {
                // Plain characters are copied as one run. The first has passed the three checks
                // above, so the run is never empty and the outer loop moves on.
                const qsizetype runStart = m_pos;
                while (m_pos < m_text.size() && m_text.at(m_pos) != u'"' && m_text.at(m_pos) != u'\\'
                       && m_text.at(m_pos).unicode() >= 0x20)
                    ++m_pos;
                out += QStringView(m_text).mid(runStart, m_pos - runStart);
                continue;
            }
            ++m_pos;
            const QChar escape = peek();
            ++m_pos;
            switch (escape.unicode()) {
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'/': out += u'/'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                char16_t unit = 0;
                if (!parseHex4(unit)) {
                    m_error = QStringLiteral("za \\u mají následovat čtyři šestnáctkové číslice");
                    return false;
                }
                out += QChar(unit);
                break;
            }
            default:
                // Back over the escape letter and the backslash, so that the error points at the
                // backslash.
                m_pos -= 2;
                m_error = QStringLiteral("neplatná sekvence za zpětným lomítkem");
                return false;
            }
        }
        // Points the error at the opening quote, as the end of the text would not show which
        // string was left open.
        m_pos = open;
        m_error = QStringLiteral("řetězec začínající zde není ukončen uvozovkou");
        return false;
    }

    bool parseNumber(JsonNode& node)
    {
        const qsizetype start = m_pos;
        // Reads ASCII digits and tells whether there was at least one.
        auto digits = [&] {
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit() && m_text.at(m_pos).unicode() < 0x80)
                ++m_pos;
            return m_pos > from;
        };
        bool integral = true;
        if (peek() == u'-')
            ++m_pos;
        const bool leadingZero = peek() == u'0';
        // digits() runs first, so m_pos is past the whole part when its length is checked. A
        // leading zero must stand alone: "-0.5" has two characters up to here and passes, "-01"
        // has three and fails.
        if (!digits() || (leadingZero && m_pos - start > (m_text.at(start) == u'-' ? 2 : 1))) {
            m_pos = start;
            m_error = QStringLiteral("neplatné číslo");
            return false;
        }
        if (peek() == u'.') {
            integral = false;
            ++m_pos;
            if (!digits()) {
                m_error = QStringLiteral("neplatné číslo: za desetinnou tečkou chybí číslice");
                return false;
            }
        }
        // A dot or an exponent makes the value a double even when it is whole: 1e2 is stored as
        // 100.0, not as an integer.
        if (peek() == u'e' || peek() == u'E') {
            integral = false;
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!digits()) {
                m_error = QStringLiteral("neplatné číslo: v exponentu chybí číslice");
                return false;
            }
        }
        const QStringView text = QStringView(m_text).mid(start, m_pos - start);
        node.kind = JsonNode::Kind::Number;
        bool ok = false;
        if (integral) {
            const qlonglong value = text.toLongLong(&ok);
            if (ok) {
                node.scalar = value;
                return true;
            }
        }
        // Whole numbers that do not fit 64 bits also end up here: 9223372036854775808 is one above
        // the largest qlonglong and becomes a double.
        node.scalar = QLocale::c().toDouble(text, &ok);
        return true;
    }

    const QString& m_text;
    const JsonArrayTaker* m_taker;
    int m_onPath = 0;     // steps of the taker's path the current value stands on; -1: off it
    bool m_taken = false; // the taker's array was found
    qsizetype m_pos = 0;
    QString m_error;
};

void appendQuoted(QString& out, const QString& text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void appendCompact(QString& out, const JsonNode& node)
{
    switch (node.kind) {
    case JsonNode::Kind::Null: out += QLatin1String("null"); break;
    case JsonNode::Kind::Bool: out += node.scalar.toBool() ? QLatin1String("true") : QLatin1String("false"); break;
    case JsonNode::Kind::Number:
        // Integers keep all their digits. A double gets the shortest text that reads back as the
        // same value, so 0.1 stays 0.1 and 1.0 is written as 1.
        out += node.scalar.typeId() == QMetaType::LongLong
                   ? QString::number(node.scalar.toLongLong())
                   : QString::number(node.scalar.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case JsonNode::Kind::String: appendQuoted(out, node.scalar.toString()); break;
    case JsonNode::Kind::Array:
        out += u'[';
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                out += u',';
            appendCompact(out, node.children[i]);
        }
        out += u']';
        break;
    case JsonNode::Kind::Object:
        out += u'{';
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                out += u',';
            appendQuoted(out, node.keys.at(qsizetype(i)));
            out += u':';
            appendCompact(out, node.children[i]);
        }
        out += u'}';
        break;
    }
}

} // namespace

const JsonNode* JsonNode::member(const QString& key) const
{
    if (kind != Kind::Object)
        return nullptr;
    const qsizetype index = keys.indexOf(key);
    return index < 0 ? nullptr : &children[size_t(index)];
}

QVariant JsonNode::fieldValue() const
{
    // A Null node never had its scalar set, so it falls through to an invalid QVariant, which is
    // NULL.
    if (kind == Kind::Array || kind == Kind::Object)
        return compactJson(*this);
    return scalar;
}

bool parseJson(const QByteArray& utf8, JsonNode& root, QString& error, const JsonArrayTaker* taker)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens as the result is turned into a QString, so hasError() has an answer
    // only after this line.
    const QString text = decoder(utf8);
    if (decoder.hasError()) {
        error = QStringLiteral("soubor není platný text v kódování UTF-8, které JSON vyžaduje");
        return false;
    }
    // The parser appends to the nodes it is given, so anything left in root from before has to go
    // first.
    root = {};
    return JsonParser(text, taker).parseDocument(root, error);
}

QString compactJson(const JsonNode& node)
{
    QString out;
    appendCompact(out, node);
    return out;
}

} // namespace sestava::data
