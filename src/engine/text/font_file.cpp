/*
 * Loads a font file whole and returns it as is, unless a collection's face after the first is
 * wanted. That face is rebuilt in two steps: its header and table directory are copied, then each
 * table is appended and its directory entry pointed at the new place. A table that reaches past
 * the end of the data gives an empty result.
 */
#include "text/font_file.h"

#include <QFile>

#include <cstdint>

namespace sestava::text {

QByteArray readFontFace(const QString& path, int index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (index <= 0 || !data.startsWith("ttcf"))
        return data;
    // A collection: "ttcf", version, face count at 8, directory offsets from
    // 12; each directory lists its tables with offsets from the file's start.
    auto be32 = [&data](qsizetype at) -> std::uint32_t {
        if (at < 0 || at + 4 > data.size())
            return 0;
        const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData() + at);
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    // A file too short to hold the count reads as 0, so any index is refused here.
    if (std::uint32_t(index) >= be32(8))
        return {};
    const qsizetype dir = be32(12 + 4 * qsizetype(index));
    if (dir + 12 > data.size())
        return {};
    const int tables = int(be32(dir + 4) >> 16);
    const qsizetype headerSize = 12 + 16 * qsizetype(tables);
    if (dir + headerSize > data.size())
        return {};
    QByteArray out = data.mid(dir, headerSize);
    for (int t = 0; t < tables; ++t) {
        const qsizetype record = dir + 12 + 16 * qsizetype(t);
        const qsizetype offset = be32(record + 8);
        const qsizetype length = be32(record + 12);
        if (offset + length > data.size())
            return {};
        const std::uint32_t newOffset = std::uint32_t(out.size());
        // Overwrites the big-endian offset in record t; with a single table it becomes 28, the
        // header size 12 + 16.
        for (int b = 0; b < 4; ++b)
            out[12 + 16 * t + 8 + b] = char(newOffset >> (24 - 8 * b));
        out += data.mid(offset, length);
        // Padding keeps the next table's offset a multiple of 4.
        while (out.size() % 4)
            out += '\0';
    }
    return out;
}

} // namespace sestava::text
