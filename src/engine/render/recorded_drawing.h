#pragma once
// What a DrawingRecorder kept of QPainter calls, in millimetres from the
// drawing's top-left corner and in paint order: paths and gradients as the
// page items they become, texts and pictures as plain values that the
// object's filler turns into page items with the prepared report's font and
// picture tables. Plain values only, so a drawing may be made on one thread
// and placed on another.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace sestava::render {

// One piece of text on one baseline. `origin` is the start of the baseline;
// the text runs along `rotation` degrees anticlockwise (0, 90, 180, 270).
struct RecordedText {
    QString text;
    page::FontKey font;
    std::uint8_t flags = 0; // page::RunFlag bits
    QRgb color = 0xff000000;
    QPointF origin;
    int rotation = 0;
};

struct RecordedImage {
    QImage image;
    QRectF rect;
};

using RecordedItem = std::variant<page::PathItem, page::GradientItem, RecordedText, RecordedImage>;

struct RecordedDrawing {
    QSizeF size; // mm
    std::vector<RecordedItem> items;
};

} // namespace sestava::render
