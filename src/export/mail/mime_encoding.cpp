#include "export/mail/mime_encoding.h"

namespace sestava::exporting {

namespace {

// 36 bytes of text (whole characters) make a 60-character encoded word, which
// fits on a line beside the header's name (a word may be 75 characters).
constexpr qsizetype wordBytes = 36;

// Splits UTF-8 into pieces of at most `limit` bytes, never inside a character.
QList<QByteArray> splitUtf8(const QByteArray& utf8, qsizetype limit)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + limit, utf8.size());
        while (end < utf8.size() && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        pieces << utf8.mid(start, end - start);
        start = end;
    }
    return pieces;
}

QByteArray encodedWords(const QString& text)
{
    QByteArray out;
    for (const QByteArray& piece : splitUtf8(text.toUtf8(), wordBytes)) {
        if (!out.isEmpty())
            out += "\r\n "; // folding white space between words is not part of the text
        out += "=?UTF-8?B?" + piece.toBase64() + "?=";
    }
    return out;
}

bool isAtomText(QChar c)
{
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || specials.contains(c);
}

bool isFileNameToken(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringLiteral("!#$&+-.^_`|~").contains(c);
}

} // namespace

bool isPlainHeaderText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

QByteArray encodeHeaderText(const QString& text)
{
    // "=?" in plain text would be read as the start of an encoded word.
    if (isPlainHeaderText(text) && !text.contains(QLatin1String("=?")) && text.size() <= 76)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray encodeDisplayName(const QString& name)
{
    if (!isPlainHeaderText(name) || name.contains(QLatin1String("=?")))
        return encodedWords(name);
    if (std::all_of(name.begin(), name.end(), isAtomText) && !name.startsWith(u' ') && !name.endsWith(u' '))
        return name.toLatin1();
    QByteArray quoted = "\"";
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\')
            quoted += '\\';
        quoted += static_cast<char>(c.unicode());
    }
    return quoted + '"';
}

QByteArray encodeFileNameParameter(const QString& fileName)
{
    if (!fileName.isEmpty() && std::all_of(fileName.begin(), fileName.end(), isFileNameToken))
        return "; filename=\"" + fileName.toLatin1() + '"';
    // Percent-encoded UTF-8, cut into continuations between whole characters.
    constexpr qsizetype pieceBytes = 20;
    QByteArray out;
    int index = 0;
    for (const QByteArray& piece : splitUtf8(fileName.toUtf8(), pieceBytes)) {
        out += ";\r\n filename*" + QByteArray::number(index) + "*=";
        if (index == 0)
            out += "UTF-8''";
        out += piece.toPercentEncoding("", "", '%');
        ++index;
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    constexpr qsizetype lineLength = 76;
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / lineLength * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += lineLength)
        out += encoded.mid(i, lineLength) + "\r\n";
    return out;
}

} // namespace sestava::exporting
