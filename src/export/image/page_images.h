#pragma once
// What the picture formats share: each page drawn by the one page painter at
// the chosen resolution, written as one file per page or as one tall image
// of all pages, one under the other.

#include "export/core/exporter.h"

#include <QImage>
#include <QIODevice>

#include <functional>

namespace sestava::exporting {

// Resolution and SeparateFiles, with `defaultDpi`.
std::vector<ExportOption> pageImageOptions(int defaultDpi);

// Encodes one image onto `out`; false with a Czech message.
using ImageEncoder = std::function<bool(const QImage& image, QIODevice& out, QString* error)>;

// Draws the pages of the job and hands each image (or the one tall image) to
// `encode`, writing into files opened through `sink`.
bool writePageImages(const ExportJob& job, const QString& mainPath, ExportSink& sink, const ImageEncoder& encode,
                     QString* error);

// The page drawn at `dpi` on white, with the items DataOnly keeps; a null
// image with a Czech message when the page is too large for an image.
QImage pageImage(const ExportJob& job, const page::PreparedPage& page, double dpi, QString* error);

} // namespace sestava::exporting
