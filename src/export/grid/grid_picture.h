#pragma once
// A picture of the grid (an image, or drawn items such as a barcode, a chart
// or a gradient) as PNG bytes for formats that place pictures over cells.

#include "export/grid/grid_builder.h"

#include <QByteArray>
#include <QSize>

namespace sestava::exporting {

struct GridPictureImage {
    QByteArray png;
    QSize pixels; // size of the PNG
};

// The picture's item painted alone at `dpi` on a transparent background
// (an image item at its own resolution when that is lower). The PNG says it
// is 96 dpi, so that readers taking its size from the file see the pixels.
GridPictureImage gridPictureImage(const page::PreparedPage& page, const GridPicture& picture,
                                  const page::PreparedReport& report, double dpi);

} // namespace sestava::exporting
