#pragma once
// Reads one face of a font file. Qt loads only the first face of a file, so a
// face further inside a collection (.ttc) is cut out into a font of its own.

#include <QByteArray>
#include <QString>

namespace sestava::text {

// The bytes of face `index` of the file; empty when the file cannot be read
// or the collection has no such face.
QByteArray readFontFace(const QString& path, int index);

} // namespace sestava::text
