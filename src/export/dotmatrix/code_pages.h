#pragma once
// The two code pages in which Czech dot-matrix printers print: PC Latin 2
// (CP852) and Kamenický. Our own tables: iconv has no Kamenický, and the
// printer needs its own byte for every letter either way.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace sestava::exporting {

enum class CodePage : std::uint8_t { Cp852, Kamenicky };

// The characters of bytes 0x80..0xFF; bytes below are ASCII.
const std::array<char16_t, 128>& upperHalf(CodePage page);

// `text` in the code page. A character the page lacks becomes its letter
// without the accent where that is in the page, a no-break space a space,
// anything else "?". Control characters become spaces.
QByteArray encodeText(const QString& text, CodePage page);
// One character, as encodeText does it.
char encodeChar(char32_t character, CodePage page);

// The ESC/P identification of the code page for "ESC ( t" (two bytes).
std::array<std::uint8_t, 2> escpTableId(CodePage page);

} // namespace sestava::exporting
