/*
 * Turns a catalogue file into a list of lines in three steps: the bytes are read whole, decoded to
 * text, then cut at line ends. Each failure on the way ends in one function that throws with a
 * message meant for the user. Nothing is kept between calls, so every call sees the file as it is
 * then.
 */
#include "app/catalogue_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace stitkar2 {
namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    // Both places are filled by one arg() call, so a path that itself contains "%2" is not filled
    // in again.
    const QString text = u"Katalog sestav „%1“ nelze načíst: %2.\n"
                         u"Zkontrolujte, že soubor existuje, máte právo jej číst "
                         u"a nemá jej zamčený jiný program."_s
                             .arg(QDir::toNativeSeparators(path), reason);
    throw CatalogueReadError(text.toStdString());
}

struct ByteOrderMark
{
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

// No mark is the start of another, so the order of the entries does not matter.
constexpr ByteOrderMark byteOrderMarks[] = {
    {"\xEF\xBB\xBF", QStringConverter::Utf8},
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
};

QStringDecoder legacyDecoder()
{
#ifdef Q_OS_WIN
    return QStringDecoder(QStringConverter::System);
#else
    // Not one of Qt's built-in encodings, so the decoder may be invalid; decode() checks that
    // before using it.
    return QStringDecoder("windows-1250");
#endif
}

QString decode(const QString &path, const QByteArray &contents)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (contents.startsWith(mark.bytes)) {
            // The mark has been taken off; a second one would be text of the first line.
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::ConvertInitialBom);
            return decoder(QByteArrayView(contents).sliced(mark.bytes.size()));
        }
    }
    // Catalogues saved as UTF-8 without a mark would otherwise come out garbled.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Must run before hasError(), which reports on the decoding done so far. Stateless makes a
    // sequence cut off at the end an error too. In windows-1250 "á" is the single byte E1, which
    // before an ASCII letter is invalid UTF-8 and so leads to the legacy decoder.
    QString text = utf8(contents);
    if (!utf8.hasError())
        return text;
    QStringDecoder legacy = legacyDecoder();
    if (!legacy.isValid())
        fail(path, u"kódování windows-1250 není v této instalaci Qt k dispozici; "
                   u"uložte katalog v kódování UTF-8"_s);
    return legacy(contents);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // Empty lines are kept because callers address lines by position: "a\r\nb\n\nc" gives "a",
        // "b", "" and "c".
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // After a final line end start equals the size and nothing is added; empty text gives an empty
    // list.
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

} // namespace

QStringList readCatalogue(const QString &path)
{
    const QFileInfo info(path);
    // Opening a pipe or a device could block or read without end.
    if (info.exists() && !info.isFile())
        fail(path, info.isDir() ? u"na tomto místě je složka, ne soubor"_s
                                : u"na tomto místě není běžný soubor"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    const QByteArray contents = file.readAll();
    // readAll() returns what it got even when reading fails midway; unchecked, a partial catalogue
    // would pass for a shorter one.
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    return splitLines(decode(path, contents));
}

} // namespace stitkar2
