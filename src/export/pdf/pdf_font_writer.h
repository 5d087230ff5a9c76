#pragma once
// Writes an embedded font once every page is known: a Type0 font with
// Identity-H encoding over a CID font (TrueType or CFF outlines), its
// subset font program, widths from the layout's advances and a ToUnicode map.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace sestava::pdf {

class Deflater;
class EmbeddedFont;
class PdfFile;

// Sets font.object; false and a Czech message when the font cannot be embedded.
bool writeEmbeddedFont(PdfFile& file, Deflater& deflater, EmbeddedFont& font, QString* error);

// "ABCDEF": the subset tag, the same for the same font and glyphs.
QByteArray subsetTag(const QByteArray& postScriptName, const std::vector<std::uint32_t>& glyphs);

// The ToUnicode CMap of the used glyphs.
QByteArray toUnicodeCMap(const EmbeddedFont& font, const std::vector<std::uint32_t>& glyphs);

} // namespace sestava::pdf
