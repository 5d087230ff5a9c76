/*
 * Turns file bytes into text with Qt's decoder and, on failure, points to the line.
 */
#include "data/text_decoding.h"

#include <QStringDecoder>

namespace sestava::data {

bool isKnownEncoding(const QString& encoding)
{
    return QStringDecoder(encoding.toLatin1().constData()).isValid();
}

bool decodeText(const QByteArray& bytes, const QString& encoding, QString& text, QString& error)
{
    QStringDecoder decoder(encoding.toLatin1().constData());
    text = decoder(bytes);
    if (!decoder.hasError())
        return true;
    const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
    const int line = bad < 0 ? 1 : int(QStringView(text).left(bad).count(u'\n')) + 1;
    error = QStringLiteral("řádek %1: text není v kódování %2; uložte soubor v tomto kódování nebo zadejte "
                           "správné kódování datové sady")
                .arg(line)
                .arg(encoding);
    return false;
}

} // namespace sestava::data
