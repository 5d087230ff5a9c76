#pragma once
// GIF through giflib, with a fixed palette that holds pure white and pure
// black (and the other greys and a colour cube), so that paper stays white
// and text stays black whatever else the page holds.

#include <QImage>
#include <QIODevice>
#include <QString>

#include <vector>

namespace sestava::exporting {

// The 256 colours: a 6 × 6 × 6 cube, then 40 greys between the cube's.
const std::vector<QRgb>& gifPalette();
// The palette index of the colour nearest to `color` (alpha ignored).
int gifPaletteIndex(QRgb color);

bool writeGif(const QImage& image, QIODevice& out, QString* error);

} // namespace sestava::exporting
