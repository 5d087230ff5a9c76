/*
 * Turns a recorded drawing into page items placed at a box. Items are copied, shifted by the box's
 * top left corner, named after the object and appended in recorded order; nothing is scaled or
 * clipped to the box's size here. Images are first stored in the prepared report, and texts go
 * through textItem(), which lays them out to get their runs and frame.
 */
#include "objects/drawing_output.h"

#include "text/text_layout.h"

namespace sestava {

namespace {

// The turn of a text frame as textFrameToPage makes it (page/text_frame.cpp).
QTransform frameTurn(int rotation)
{
    // At 90 a point (x, y) goes to (y, -x), at 270 to (-y, x); any rotation not listed leaves it
    // in place.
    switch (rotation) {
    case 90: return QTransform(0, -1, 1, 0, 0, 0);
    case 180: return QTransform(-1, 0, 0, -1, 0, 0);
    case 270: return QTransform(0, 1, -1, 0, 0, 0);
    default: return {};
    }
}

page::TextItem textItem(const render::RecordedText& recorded, QPointF origin, FillCompiler& compiler)
{
    text::Span span;
    span.text = recorded.text;
    span.font = recorded.font;
    span.color = recorded.color;
    span.flags = recorded.flags;
    text::LayoutSpec spec;
    // Large enough that the frame sets no practical limit on the text.
    spec.width = 1e6;
    spec.height = 1e6;
    spec.wordWrap = false;
    text::LaidOutText laid = text::layoutText({span}, spec, compiler.prepared());
    page::TextItem item;
    item.rotation = recorded.rotation;
    // Must come before front() below; placeDrawing() leaves out an item without runs.
    if (laid.runs.empty())
        return item;
    // The frame holds the one run on its baseline; it is placed so that the
    // run starts where the drawing put the text.
    const double baseline = laid.runs.front().baseline;
    const QSizeF frame(laid.contentWidth, laid.contentHeight);
    const QTransform turn = frameTurn(recorded.rotation);
    // Takes the turned baseline offset away from the target point. For rotation 90, target (10,
    // 20), baseline 3 and content 12 x 4, the offset (0, 3) turns into (3, 0), so the corner is
    // (7, 20) and the box covers x 7 to 11 and y 8 to 20. The baseline then lies at x = 10.
    const QPointF corner = origin + recorded.origin - turn.map(QPointF(0, baseline));
    item.box = turn.mapRect(QRectF(QPointF(0, 0), frame)).translated(corner);
    item.runs = std::move(laid.runs);
    return item;
}

} // namespace

void placeDrawing(const render::RecordedDrawing& drawing, const QRectF& box, const QString& object,
                  FillCompiler& compiler, std::vector<page::Item>& items)
{
    const QPointF origin = box.topLeft();
    for (const render::RecordedItem& recorded : drawing.items) {
        if (const auto* path = std::get_if<page::PathItem>(&recorded)) {
            page::PathItem item = *path;
            item.box.translate(origin);
            item.object = object;
            items.emplace_back(std::move(item));
        } else if (const auto* gradient = std::get_if<page::GradientItem>(&recorded)) {
            page::GradientItem item = *gradient;
            item.box.translate(origin);
            item.object = object;
            items.emplace_back(std::move(item));
        } else if (const auto* text = std::get_if<render::RecordedText>(&recorded)) {
            page::TextItem item = textItem(*text, origin, compiler);
            if (item.runs.empty())
                continue;
            item.object = object;
            items.emplace_back(std::move(item));
        } else if (const auto* image = std::get_if<render::RecordedImage>(&recorded)) {
            // Skipped before addImage(), so nothing is stored for a null image.
            if (image->image.isNull())
                continue;
            page::ImageItem item;
            item.image = compiler.prepared().addImage(page::ImageData{image->image, {}, "png"});
            item.box = image->rect.translated(origin);
            item.object = object;
            items.emplace_back(std::move(item));
        }
    }
}

} // namespace sestava
