/*
 * Gathers the images that are drawn and writes each one once as a PDF image object. use hands out
 * the resource names, writeAll then creates the objects, and only after that does appendResources
 * have object numbers to list. A JPEG source is passed through byte for byte when its header and
 * size allow it; other pictures are encoded again as JPEG or stored as deflated pixels, with a
 * separate mask for transparency.
 */
#include "export/pdf/pdf_images.h"

#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_deflate.h"
#include "export/pdf/pdf_file.h"

#include <QBuffer>
#include <QImageWriter>

namespace sestava::pdf {

namespace {

// Big-endian, so 01 E0 gives 480. It does not check the range; the caller must know that at + 1 is
// inside.
int u16(const QByteArray& b, qsizetype at)
{
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}

bool isFrameMarker(int m)
{
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

// A JPEG encoding of `image` (no alpha), empty when encoding fails.
QByteArray encodeJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The writer takes qualities up to 100, so values outside 1 to 100 are pulled to the nearest
    // end.
    writer.setQuality(std::clamp(quality, 1, 100));
    if (!writer.write(image))
        return {};
    return bytes;
}

void jpegDictionary(PdfBytes& dict, const JpegInfo& jpeg)
{
    dict.raw("/Type/XObject/Subtype/Image/Width ").integer(jpeg.width).raw("/Height ").integer(jpeg.height);
    // Anything but one component is declared as RGB, so callers let only 1 or 3 through.
    dict.raw(jpeg.components == 1 ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB");
    dict.raw("/BitsPerComponent 8/Filter/DCTDecode");
    // The samples are RGB already; without this entry a decoder would by default convert three
    // components from YCbCr.
    if (jpeg.adobeRgb)
        dict.raw("/DecodeParms<</ColorTransform 0>>");
}

} // namespace

// Walks the marker segments after the FF D8 start up to the first frame header and decodes no
// pixels. *info is left alone unless an 8-bit frame header is reached.
bool readJpegInfo(const QByteArray& b, JpegInfo* info)
{
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xff || static_cast<unsigned char>(b[1]) != 0xd8)
        return false;
    JpegInfo found;
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xff)
            return false;
        const int marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone; reading a length after them would jump to a wrong place.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        // The length includes its own two bytes but not the marker. A segment at 2 with length 16
        // therefore ends at 20, where the next marker is expected.
        const int length = u16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size())
            return false;
        const qsizetype body = at + 4;
        // The colour transform is the twelfth body byte. A length of 14 leaves just 12 bytes after
        // the length field, so body + 11 is inside the segment; 0 means that no transform was
        // applied.
        if (marker == 0xee && length >= 14 && b.mid(body, 5) == "Adobe")
            found.adobeRgb = static_cast<unsigned char>(b[body + 11]) == 0;
        // The six body bytes needed are sample depth, height and width in two bytes each, and the
        // component count, hence a length of at least 8.
        if (isFrameMarker(marker) && length >= 8) {
            // 8-bit samples only: that is what DCTDecode takes everywhere.
            if (static_cast<unsigned char>(b[body]) != 8)
                return false;
            found.height = u16(b, body + 1);
            found.width = u16(b, body + 3);
            found.components = static_cast<unsigned char>(b[body + 5]);
            // With four components the same marker value means CMYK, so the flag is dropped there.
            found.adobeRgb = found.adobeRgb && found.components == 3;
            *info = found;
            return found.width > 0 && found.height > 0;
        }
        if (marker == 0xda) // scan data before any frame header
            return false;
        at += 2 + length;
    }
    return false;
}

PdfImageSet::PdfImageSet(const page::PreparedReport& report)
    : m_report(report)
{
}

const QByteArray& PdfImageSet::use(page::ImageId id)
{
    if (id >= m_entryOf.size())
        m_entryOf.resize(std::size_t(id) + 1, -1);
    // -1 means never asked for, -2 refused, and 0 or more is a position in m_entries.
    int& index = m_entryOf[id];
    if (index == -1) {
        // Set before the checks, so a refused image is not loaded and tested again on each use.
        index = -2;
        if (id < m_report.imageCount()) {
            const page::ImageData data = m_report.image(id);
            JpegInfo jpeg;
            const bool passable = readJpegInfo(data.source, &jpeg) && (jpeg.components == 1 || jpeg.components == 3);
            // A JPEG can be embedded without a decoded picture, but only with 1 or 3 components,
            // the same condition that write applies.
            if (!data.image.isNull() || passable) {
                index = int(m_entries.size());
                m_entries.push_back(Entry{id, "Im" + QByteArray::number(index + 1)});
            }
        }
    }
    return index >= 0 ? m_entries[std::size_t(index)].name : m_none;
}

bool PdfImageSet::writeAll(PdfFile& file, Deflater& deflater, int jpegQuality, QString* error)
{
    for (Entry& entry : m_entries) {
        if (!write(file, deflater, jpegQuality, entry)) {
            // An earlier message is kept. A write error of the file takes precedence over blaming
            // the picture, whose number is shown counting from 1.
            if (error && error->isEmpty())
                *error = file.failed() ? file.error()
                                       : QStringLiteral("Obrázek č. %1 sestavy se nepodařilo převést pro PDF. "
                                                        "Zkontrolujte soubor obrázku.")
                                             .arg(entry.id + 1);
            return false;
        }
    }
    return true;
}

void PdfImageSet::appendResources(PdfBytes& out) const
{
    // entry.object is set in write, so this must come after writeAll.
    for (const Entry& entry : m_entries)
        out.name(std::string_view(entry.name.constData(), std::size_t(entry.name.size()))).space().reference(entry.object);
}

bool PdfImageSet::write(PdfFile& file, Deflater& deflater, int jpegQuality, Entry& entry)
{
    const page::ImageData data = m_report.image(entry.id);
    entry.object = file.reserve();

    JpegInfo jpeg;
    const bool fromJpeg = readJpegInfo(data.source, &jpeg);
    // A header of 4000 x 3000 beside a decoded picture of 3000 x 4000 means a quarter turn, which
    // the raw source would lose. With no decoded picture there is nothing to compare, and the
    // source is taken.
    const bool sameSize = data.image.isNull() || data.image.size() == QSize(jpeg.width, jpeg.height);
    if (fromJpeg && (jpeg.components == 1 || jpeg.components == 3) && sameSize) {
        PdfBytes dict;
        jpegDictionary(dict, jpeg);
        file.writeStream(entry.object, dict, data.source.constData(), std::size_t(data.source.size()));
        return !file.failed();
    }
    // Reached without pixels when the source cannot be passed through, for example a CMYK JPEG
    // that was not decoded.
    if (data.image.isNull())
        return false;

    const bool grey = data.image.allGray();
    if (fromJpeg) {
        // CMYK or a turned picture: encode the decoded image again.
        const QImage plain = data.image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const QByteArray bytes = encodeJpeg(plain, jpegQuality);
        // An empty result is not an error yet: the picture falls through to the deflated pixels
        // below.
        if (!bytes.isEmpty()) {
            const JpegInfo encoded{plain.width(), plain.height(), grey ? 1 : 3, false};
            PdfBytes dict;
            jpegDictionary(dict, encoded);
            file.writeStream(entry.object, dict, bytes.constData(), std::size_t(bytes.size()));
            return !file.failed();
        }
    }

    // This format keeps colours not multiplied by alpha, as PDF expects for an image with a soft
    // mask.
    const QImage argb = data.image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const int channels = grey ? 1 : 3;
    // Rows are packed without padding: 2 x 1 pixels in RGB take 6 bytes, and 2 in the mask. The
    // cast comes first because 30000 x 30000 x 3 would overflow an int.
    QByteArray pixels(qsizetype(w) * h * channels, '\0');
    QByteArray alpha(qsizetype(w) * h, '\0');
    bool translucent = false;
    char* p = pixels.data();
    char* a = alpha.data();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            // In a grey picture the three channels are equal, so red alone is enough.
            if (grey) {
                *p++ = char(qRed(c));
            } else {
                *p++ = char(qRed(c));
                *p++ = char(qGreen(c));
                *p++ = char(qBlue(c));
            }
            *a++ = char(qAlpha(c));
            translucent = translucent || qAlpha(c) != 255;
        }
    }

    PdfBytes dict;
    dict.raw("/Type/XObject/Subtype/Image/Width ").integer(w).raw("/Height ").integer(h);
    dict.raw(grey ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB").raw("/BitsPerComponent 8/Filter/FlateDecode");
    int mask = 0;
    if (translucent) {
        // Reserved now because the image dictionary names the mask before the mask is written. An
        // opaque picture gets neither the number nor the entry.
        mask = file.reserve();
        dict.raw("/SMask ").reference(mask);
    }
    // compress returns a reference, so this result goes to the file before the same deflater is
    // given the alpha.
    const std::vector<char>& packed = deflater.compress(pixels.constData(), std::size_t(pixels.size()));
    file.writeStream(entry.object, dict, packed.data(), packed.size());
    if (translucent) {
        PdfBytes maskDict;
        maskDict.raw("/Type/XObject/Subtype/Image/Width ").integer(w).raw("/Height ").integer(h);
        maskDict.raw("/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode");
        const std::vector<char>& packedAlpha = deflater.compress(alpha.constData(), std::size_t(alpha.size()));
        file.writeStream(mask, maskDict, packedAlpha.data(), packedAlpha.size());
    }
    return !file.failed();
}

} // namespace sestava::pdf
