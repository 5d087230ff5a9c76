#pragma once
// Writes page images one by one as the pages of a TIFF file.

#include <QImage>
#include <QString>

#include <memory>

namespace sestava::exporting {

enum class TiffColor { Color, Gray, BlackWhite };
enum class TiffCompression { Lzw, Deflate };

class TiffPages {
public:
    // Opens `path` (a private file the caller removes) for writing.
    TiffPages(const QString& path, TiffColor color, TiffCompression compression, int dpi, int totalPages);
    ~TiffPages();
    TiffPages(const TiffPages&) = delete;
    TiffPages& operator=(const TiffPages&) = delete;

    bool isOpen() const;
    // Adds one page; false with a Czech message.
    bool add(const QImage& page, QString* error);
    // Writes the file's end; false with a Czech message.
    bool close(QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::exporting
