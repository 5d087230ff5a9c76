#pragma once
// Draws a prepared page on any QPainter (screen, printer, SVG, image). Text
// is drawn as glyph runs at the positions that text/run_glyphs.h gives, the
// same placement the PDF writer uses, so every output shows the same breaks.
// Text is not clipped to its box: the fill keeps only the lines that fit.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace sestava::render {

struct PaintOptions {
    // Device pixels per millimetre (logical dpi / 25.4, times the device
    // pixel ratio on HiDPI screens when the painter works in device pixels).
    double scale = 96.0 / 25.4;
    // Where the page's top-left corner lands, in device pixels.
    QPointF offset;
    // Found text to mark, in page millimetres.
    std::vector<QRectF> highlights;
    QRgb highlightColor = qRgba(255, 200, 0, 110);
    // Paints the page white first; off for printing on paper or overlays.
    bool background = true;
};

void paintPage(QPainter& painter, const page::PreparedPage& page, const page::PreparedReport& report,
               const PaintOptions& options);

// The page as an image at `dpi`, white background.
QImage renderPageImage(const page::PreparedPage& page, const page::PreparedReport& report, double dpi);

} // namespace sestava::render
