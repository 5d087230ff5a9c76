#pragma once
// The encodings a mail message needs for text that is not plain ASCII:
// encoded words in headers, encoded file names and base64 bodies.

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>

namespace sestava::exporting {

// True when `text` may stand in a header as it is: printable ASCII only.
bool isPlainHeaderText(const QString& text);

// An unstructured header value (a subject): plain ASCII as it is, anything
// else as UTF-8 encoded words, folded so that no line grows too long.
QByteArray encodeHeaderText(const QString& text);

// A display name before an address: an atom or a quoted string when ASCII,
// encoded words otherwise.
QByteArray encodeDisplayName(const QString& name);

// `; filename="…"` for a plain name, the UTF-8 percent-encoded form with
// continuations (filename*0*=UTF-8''…) for any other.
QByteArray encodeFileNameParameter(const QString& fileName);

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& data);

} // namespace sestava::exporting
