/*
 * Builds a finished two-page report in memory and gives tests the means to export it and to judge
 * the result. twoPages() fills each page and sets its text through czechText(), which needs the
 * report for the layout. exportTo() resolves the options, writes into a sink and commits it, in
 * that order, and turns the outcome into one string. A test then reads the file back, checks its
 * size with pixels() and compares it with a painted page through meanDifference().
 */
#pragma once
// A small two-page report for the picture formats' tests: pages of two sizes
// with a black frame, a coloured shape and Czech text, so that white, black,
// colour and anti-aliased edges all show.

#include "export/core/export_sink.h"
#include "export/core/exporter.h"
#include "page/prepared_report.h"
#include "render/page_painter.h"
#include "text/text_layout.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <memory>

namespace sestava::imagetest {

inline page::TextItem czechText(page::PreparedReport& report, const QRectF& box, const QString& text)
{
    text::Span span;
    span.text = text;
    span.font = page::FontKey{QStringLiteral("Liberation Sans"), 12.0, true, false};
    text::LayoutSpec layout;
    layout.width = box.width();
    layout.height = box.height();
    page::TextItem item;
    item.box = box;
    item.runs = text::layoutText({span}, layout, report).runs;
    return item;
}

inline std::unique_ptr<page::PreparedReport> twoPages()
{
    auto report = std::make_unique<page::PreparedReport>();
    // The sizes are each other's swap, so mixing up width and height, or one page with the other,
    // changes the picture size. The items fit both pages: the text box ends at 50 mm, just the
    // width of the narrower one.
    for (const QSizeF size : {QSizeF(80, 50), QSizeF(50, 80)}) {
        page::PreparedPage page;
        page.size = size;
        page::FrameItem ink;
        ink.box = QRectF(5, 5, 20, 10);
        ink.fill = qRgb(0, 0, 0);
        page.items.push_back(ink);
        page::ShapeItem shape;
        shape.box = QRectF(30, 5, 15, 15);
        shape.shape = page::ShapeKind::Ellipse;
        shape.fill = qRgb(200, 30, 30);
        page.items.push_back(shape);
        page.items.push_back(czechText(*report, QRectF(5, 25, 45, 8), QStringLiteral("Žluťoučký kůň")));
        report->pages().append(std::move(page));
    }
    // Comes after the last page has been appended.
    report->pages().finish();
    return report;
}

// Rounds up to whole pixels: 80 mm at 120 dpi is 377.95, so 378, and 50 mm is 236.2, so 237. The
// tiny subtraction keeps a product that should be whole, but lies a hair above it, from gaining a
// pixel.
inline int pixels(double mm, double dpi)
{
    return int(std::ceil(mm * dpi / 25.4 - 1e-6));
}

// Mean difference per channel (0–255) between two images of one size; 255
// when their sizes differ.
inline double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    // One 32-bit format on both sides makes the cast to QRgb below valid; alpha is not compared.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Three channels for each pixel: a difference of 3 in red alone over the whole image gives 1.
    // Both images need at least one pixel.
    return sum / (3.0 * x.width() * x.height());
}

// Runs one export into `mainPath`; the error text, empty on success.
inline QString exportTo(const exporting::Exporter& exporter, const page::PreparedReport& report,
                        const exporting::ExportOptions& given, const QString& mainPath,
                        exporting::ExportProgress progress = {})
{
    exporting::ExportOptions options;
    QString error;
    if (!exporting::resolveOptions(exporter.options(), given, &options, &error))
        return error;
    exporting::ExportSink sink;
    const exporting::ExportJob job{report, options, false, std::move(progress)};
    // A false result without an error text means the progress callback cancelled the export. It
    // gets a text of its own, because an empty string stands for success.
    if (!exporter.write(job, mainPath, sink, &error))
        return error.isEmpty() ? QStringLiteral("(zrušeno)") : error;
    // Reached only after a complete write; the early returns leave the sink uncommitted.
    if (!sink.commit(&error))
        return error;
    return {};
}

} // namespace sestava::imagetest
