/*
 * Writes an image as a GIF in one fixed palette. palette() builds the colours and a lookup table
 * for greys once, gifPaletteIndex() maps a colour to an entry by arithmetic or by that table, and
 * writeGif() feeds giflib one line of indices at a time. The order in which the palette is filled
 * is part of the contract, since the index arithmetic depends on it.
 */
#include "export/image/gif_encoder.h"

#include <gif_lib.h>

#include <array>
#include <cstdlib>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// Six levels per channel give 216 colours, and with the 40 greys the palette has exactly 256
// entries, the most that a one-byte index can reach.
constexpr int cubeLevels = 6;
constexpr int cubeStep = 51; // 255 / 5

struct Palette {
    std::vector<QRgb> colors;
    std::array<std::uint8_t, 256> greyIndex{}; // nearest grey entry for each level
};

const Palette& palette()
{
    // Built on the first call and shared afterwards.
    static const Palette p = [] {
        Palette built;
        for (int r = 0; r < cubeLevels; ++r)
            for (int g = 0; g < cubeLevels; ++g)
                for (int b = 0; b < cubeLevels; ++b)
                    built.colors.push_back(qRgb(r * cubeStep, g * cubeStep, b * cubeStep));
        // Eight greys inside each of the cube's five grey steps.
        for (int step = 0; step < cubeLevels - 1; ++step)
            for (int k = 1; k <= 8; ++k) {
                // Ninths of a step, rounded down: between 0 and 51 the greys are 5, 11, 17 and so
                // on up to 45, so none repeats a grey of the cube.
                const int level = step * cubeStep + (k * cubeStep) / 9;
                built.colors.push_back(qRgb(level, level, level));
            }
        for (int level = 0; level < 256; ++level) {
            int best = 0;
            int bestDistance = 256;
            for (int i = 0; i < int(built.colors.size()); ++i) {
                const QRgb c = built.colors[std::size_t(i)];
                if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                    continue;
                const int distance = std::abs(qRed(c) - level);
                // A strict comparison, so on a tie the earlier entry wins.
                if (distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            built.greyIndex[std::size_t(level)] = std::uint8_t(best);
        }
        return built;
    }();
    return p;
}

// Rounds to the nearest level: 25 gives 0, 26 gives 1 and 255 gives 5.
int cubeLevel(int channel)
{
    return (channel + cubeStep / 2) / cubeStep;
}

// giflib compares the returned count with the length it asked for, so a short or failed write
// turns into an error there.
int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<QIODevice*>(gif->UserData);
    return int(out->write(reinterpret_cast<const char*>(data), length));
}

QString gifError(int code)
{
    const char* text = GifErrorString(code);
    return u"Zápis GIF selhal: %1"_s.arg(text ? QString::fromLatin1(text) : QString::number(code));
}

} // namespace

const std::vector<QRgb>& gifPalette()
{
    return palette().colors;
}

int gifPaletteIndex(QRgb color)
{
    const int r = qRed(color), g = qGreen(color), b = qBlue(color);
    if (r == g && g == b)
        return palette().greyIndex[std::size_t(r)];
    // Same order as the palette's loops, red outermost: pure red is (5 × 6 + 0) × 6 + 0 = 180.
    // Greys went through the table above, where 128 finds the entry 130 rather than the cube's
    // coarser 102 or 153.
    return (cubeLevel(r) * cubeLevels + cubeLevel(g)) * cubeLevels + cubeLevel(b);
}

bool writeGif(const QImage& source, QIODevice& out, QString* error)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // GIF stores its sides in 16 bits.
    if (image.width() > 65535 || image.height() > 65535) {
        *error = u"Obrázek GIF může mít nejvýš 65 535 bodů na stranu."_s;
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpen(&out, writeToDevice, &code);
    if (!gif) {
        *error = gifError(code);
        return false;
    }
    // Closing frees gif, so the error code is taken by value before this runs.
    const auto fail = [&](int failure) {
        int closeCode = 0;
        EGifCloseFile(gif, &closeCode);
        *error = gifError(failure);
        return false;
    };
    std::vector<GifColorType> colors;
    for (QRgb c : gifPalette())
        colors.push_back({GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    // giflib accepts only a power of two as the number of colours, which 256 is.
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    if (!map)
        return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    // Has to precede the screen descriptor, because the file's header is written along with it.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_ERROR
        || EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_ERROR) {
        GifFreeMapObject(map);
        return fail(gif->Error);
    }
    // giflib keeps its own copy of the map, so ours is released on both paths.
    GifFreeMapObject(map);
    std::vector<GifPixelType> line(std::size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[std::size_t(x)] = GifPixelType(gifPaletteIndex(pixels[x]));
        if (EGifPutLine(gif, line.data(), image.width()) == GIF_ERROR)
            return fail(gif->Error);
    }
    // Closing writes the file's trailer, so it can still fail after all lines went well.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) {
        *error = gifError(code);
        return false;
    }
    return true;
}

} // namespace sestava::exporting
