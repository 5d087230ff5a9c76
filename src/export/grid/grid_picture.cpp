/*
 * Renders one item of a prepared page into a PNG of its own. The requested dpi is lowered to an
 * image's own resolution where that is coarser, the scale is capped by the side limit, and the
 * page painter then draws a page holding just that item. An index out of range or an empty box
 * gives back no bytes and an invalid size.
 */
#include "export/grid/grid_picture.h"

#include "render/page_painter.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sestava::exporting {

namespace {

constexpr int maxPictureSide = 8000; // pixels; a huge box is drawn coarser

} // namespace

GridPictureImage gridPictureImage(const page::PreparedPage& page, const GridPicture& picture,
                                  const page::PreparedReport& report, double dpi)
{
    GridPictureImage out;
    if (picture.item < 0 || std::size_t(picture.item) >= page.items.size() || picture.box.isEmpty())
        return out;
    const page::Item& item = page.items[std::size_t(picture.item)];
    if (const auto* image = std::get_if<page::ImageItem>(&item)) {
        // No finer than the picture itself.
        const QImage source = report.image(image->image).image;
        if (!source.isNull() && image->box.width() > 0) {
            const double own = source.width() / (image->box.width() / 25.4);
            // A 600 pixel image on a box 50.8 mm wide has 300 dpi of its own, so a request for 600
            // falls to 300. The floor of 72 never raises a lower request.
            dpi = std::min(dpi, std::max(own, 72.0));
        }
    }
    double scale = dpi / 25.4;
    const double longest = std::max(picture.box.width(), picture.box.height()) * scale;
    // A 1000 mm side at 300 dpi would need 11811 pixels, so the scale drops from 11.81 to 8 pixels
    // per mm, for both sides alike.
    if (longest > maxPictureSide)
        scale *= maxPictureSide / longest;
    const QSize pixels(std::max(1, int(std::lround(picture.box.width() * scale))),
                       std::max(1, int(std::lround(picture.box.height() * scale))));

    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    {
        // The item alone, its picture's top-left corner at the canvas origin.
        page::PreparedPage alone;
        alone.size = page.size;
        alone.items.push_back(item);
        QPainter painter(&canvas);
        render::PaintOptions options;
        options.scale = scale;
        options.background = false;
        options.offset = -picture.box.topLeft() * scale;
        render::paintPage(painter, alone, report, options);
    }
    QBuffer buffer(&out.png);
    buffer.open(QIODevice::WriteOnly);
    canvas.save(&buffer, "PNG");
    out.pixels = pixels;
    return out;
}

} // namespace sestava::exporting
