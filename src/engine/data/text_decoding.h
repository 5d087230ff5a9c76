#pragma once
// Bytes of a text file in a named encoding ("UTF-8", "windows-1250", ...),
// as far as Qt's converters (and ICU behind them) know it. A byte order mark
// is dropped.

#include <QByteArray>
#include <QString>

namespace sestava::data {

bool isKnownEncoding(const QString& encoding);

// False with the line of the first byte that is not valid in `encoding`.
bool decodeText(const QByteArray& bytes, const QString& encoding, QString& text, QString& error);

} // namespace sestava::data
