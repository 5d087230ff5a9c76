/*
 * Stores page images as the directories of one TIFF file through libtiff. The constructor opens
 * the file, each add() converts an image, sets the tags, writes the rows from top to bottom and
 * ends the directory, and close() flushes and releases the handle. The settings and the page count
 * live in Impl and are shared by these steps. add() uses the handle unchecked, so isOpen() must
 * have returned true before it, and it must not follow close().
 */
#include "export/tiff/tiff_pages.h"

#include <tiffio.h>

#include <vector>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

// Keeps libtiff's types out of the header. A null tiff means that the file did not open or is
// already closed; written doubles as the zero-based number of the next page.
struct TiffPages::Impl {
    TIFF* tiff = nullptr;
    TiffColor color = TiffColor::Color;
    TiffCompression compression = TiffCompression::Lzw;
    int dpi = 200;
    int total = 0;
    int written = 0;
};

namespace {

// Pages are anti-aliased on white: below half grey is ink.
constexpr int inkBelow = 128;

QString failed(const char* what)
{
    return u"Zápis TIFF selhal (%1). Zkontrolujte místo na disku."_s.arg(QString::fromLatin1(what));
}

} // namespace

TiffPages::TiffPages(const QString& path, TiffColor color, TiffCompression compression, int dpi, int totalPages)
    : d(std::make_unique<Impl>())
{
    d->color = color;
    d->compression = compression;
    d->dpi = dpi;
    d->total = totalPages;
    // libtiff reports through handlers that would print to stderr; its
    // return values carry what we need.
    static const bool quiet = [] {
        // The handlers are global to libtiff, so this silences it for the whole process; the
        // static initialiser runs it once, for the first TiffPages.
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    d->tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
}

TiffPages::~TiffPages()
{
    // close() leaves a null handle behind, so a file it has closed is not closed again.
    if (d->tiff)
        TIFFClose(d->tiff);
}

bool TiffPages::isOpen() const
{
    return d->tiff != nullptr;
}

bool TiffPages::add(const QImage& page, QString* error)
{
    TIFF* tiff = d->tiff;
    const int width = page.width();
    const int height = page.height();
    const bool blackWhite = d->color == TiffColor::BlackWhite;
    const bool gray = d->color == TiffColor::Gray;
    // Black and white also starts from one grey byte per pixel, which the row loop reduces to
    // bits.
    const QImage image = page.convertToFormat(blackWhite || gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);

    // Tags belong to the current directory and each page has a new one, so all are set again here,
    // before the first row is written.
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // The number counts from zero and the total does not: the first of five pages gets 0 and 5.
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(d->written), uint16_t(d->total));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(d->dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(d->dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Sestava");
    if (blackWhite) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        // Zero means white here, so the bits set in the row loop are the black ones.
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    } else {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, gray ? 1 : 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                     d->compression == TiffCompression::Lzw ? COMPRESSION_LZW : COMPRESSION_ADOBE_DEFLATE);
        // The predictor tag belongs to the LZW and Deflate codecs, so it has to come after the
        // compression tag.
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // The default strip size depends on the length of a row, so width, bits and samples must
        // be set by now.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    }

    // One bit per pixel, rounded up to whole bytes: 1654 pixels need (1654 + 7) / 8 = 207.
    std::vector<std::uint8_t> bits(std::size_t((width + 7) / 8));
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        void* row = const_cast<uchar*>(line);
        if (blackWhite) {
            // The buffer is reused and the loop only sets bits, so ink from the row above would
            // otherwise remain.
            std::fill(bits.begin(), bits.end(), 0);
            // The leftmost pixel is the highest bit: x = 10 goes to byte 1 with mask 0x80 >> 2 =
            // 0x20. Grey 127 sets its bit, 128 stays white.
            for (int x = 0; x < width; ++x)
                if (line[x] < inkBelow)
                    bits[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            row = bits.data();
        }
        if (TIFFWriteScanline(tiff, row, uint32_t(y), 0) < 0) {
            *error = failed("řádek obrázku");
            return false;
        }
    }
    if (!TIFFWriteDirectory(tiff)) {
        *error = failed("strana");
        return false;
    }
    ++d->written;
    return true;
}

bool TiffPages::close(QString* error)
{
    if (!d->tiff)
        return true;
    // TIFFClose returns nothing, so a failed write can only be noticed by flushing first.
    const bool ok = TIFFFlush(d->tiff) == 1;
    TIFFClose(d->tiff);
    d->tiff = nullptr;
    if (!ok)
        *error = failed("konec souboru");
    return ok;
}

} // namespace sestava::exporting
