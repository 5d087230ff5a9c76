/*
 * Reads an XML document into a tree of elements that remember their line and column, and gives
 * access to their attributes. parseXmlTree first decodes the bytes to text and notes where each
 * line begins, then lets the stream reader run over that same text, so that its character offsets
 * can be turned into positions. A stack of open elements links each new element to its parent.
 * Errors in encoding, syntax or depth all end up in the XmlParseError.
 */
#include "io/xml_tree.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <tuple>

namespace sestava::io {

// The pointer leads into the attribute list and holds only until that list changes. An attribute
// with an empty value is found; nullptr means there is none.
const QString* XmlElement::attribute(const QString& attributeName) const
{
    for (const auto& [key, value] : attributes)
        if (key == attributeName)
            return &value;
    return nullptr;
}

void XmlElement::setAttribute(const QString& attributeName, const QString& value)
{
    // Replacing in place keeps the order of attributes and avoids a second entry of the same name.
    for (auto& [key, current] : attributes)
        if (key == attributeName) {
            current = value;
            return;
        }
    attributes.emplace_back(attributeName, value);
}

bool XmlElement::removeAttribute(const QString& attributeName)
{
    auto it = std::find_if(attributes.begin(), attributes.end(),
                           [&](const auto& a) { return a.first == attributeName; });
    if (it == attributes.end())
        return false;
    attributes.erase(it);
    return true;
}

namespace {

// Real templates nest a few levels deep; a limit keeps hostile files from
// exhausting the stack of the recursive steps that follow.
constexpr std::size_t kMaxDepth = 200;

// The document as text, decoded as its byte order mark or XML declaration
// says (UTF-8 otherwise), so that element positions can be found in it.
std::optional<QString> decodeDocument(const QByteArray& data, XmlParseError& error)
{
    QByteArray encoding = "UTF-8";
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // Besides a byte order mark, the expected first character "<" lets Qt recognise UTF-16 and
    // UTF-32 without one. Only then is the declaration consulted, read as Latin-1 because that
    // maps any byte to a character.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(data, u'<'))
        encoding = QStringConverter::nameForEncoding(*bom);
    else if (const QRegularExpressionMatch match = declared.match(QString::fromLatin1(data.left(256)));
             match.hasMatch())
        encoding = match.captured(1).toLatin1();

    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        error.message = QStringLiteral("kódování %1 není podporováno, uložte šablonu v UTF-8")
                            .arg(QString::fromLatin1(encoding));
        error.line = 1;
        error.column = 1;
        return std::nullopt;
    }
    QString text = decoder.decode(data);
    if (decoder.hasError()) {
        error.message = QStringLiteral("soubor obsahuje bajty, které nejsou platné v kódování %1")
                            .arg(QString::fromLatin1(encoding));
        error.line = 1;
        error.column = 1;
        return std::nullopt;
    }
    return text;
}

// Line and column (1-based) of `offset` in `text`, from the line starts.
std::pair<int, int> positionOf(const std::vector<qsizetype>& lineStarts, qsizetype offset)
{
    const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const qsizetype line = next - lineStarts.begin();
    return {int(line), int(offset - lineStarts[line - 1] + 1)};
}

} // namespace

bool parseXmlTree(const QByteArray& data, XmlElement& root, XmlParseError& error)
{
    // Clears what an earlier parse left. After a failure root may hold part of a tree, so use it
    // only when the result is true.
    root = XmlElement();
    const std::optional<QString> text = decodeDocument(data, error);
    if (!text)
        return false;
    std::vector<qsizetype> lineStarts{0};
    for (qsizetype i = 0; i < text->size(); ++i)
        if (text->at(i) == u'\n')
            lineStarts.push_back(i + 1);

    QXmlStreamReader reader(*text);
    std::vector<XmlElement*> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // With 200 elements open the next one is refused. raiseError sends this through the
            // same error handling as a syntax error.
            if (open.size() == kMaxDepth) {
                reader.raiseError(QStringLiteral("prvky jsou vnořené hlouběji než %1 úrovní").arg(kMaxDepth));
                break;
            }
            XmlElement* element = &root;
            if (!open.empty()) {
                // Pointers in `open` stay valid, because a child is added only to the innermost
                // open element, whose earlier children have ended and left the stack.
                open.back()->children.emplace_back();
                element = &open.back()->children.back();
            }
            element->name = reader.qualifiedName().toString();
            // The reader stands after the start tag; "<" cannot occur inside
            // it, so the last one before is where the element starts.
            const qsizetype tagStart = text->lastIndexOf(u'<', reader.characterOffset() - 1);
            std::tie(element->line, element->column) = positionOf(lineStarts, tagStart);
            const QXmlStreamAttributes attributes = reader.attributes();
            element->attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute& a : attributes)
                element->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            open.push_back(element);
        } else if (token == QXmlStreamReader::EndElement) {
            if (!open.empty())
                open.pop_back();
        } else if (token == QXmlStreamReader::Characters) {
            // Text can arrive in several pieces and around children, so it is appended:
            // <a>x<b/>y</a> gives a the text "xy".
            if (!open.empty())
                open.back()->text += reader.text();
        }
    }
    if (reader.hasError()) {
        error.message = reader.errorString();
        error.line = int(reader.lineNumber());
        // The reader counts lines from 1 but columns from 0.
        error.column = int(reader.columnNumber()) + 1;
        return false;
    }
    return true;
}

} // namespace sestava::io
