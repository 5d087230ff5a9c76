#pragma once
// The pictures of a PDF document: a resource name per picture the pages
// draw, written as image XObjects once all pages are done. A JPEG file is
// passed through as it is; anything else is Flate-compressed RGB or grey,
// with a soft mask for transparency.

#include "page/prepared_report.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sestava::pdf {

class Deflater;
class PdfBytes;
class PdfFile;

// What a JPEG file's header says, enough to embed it unchanged.
struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;     // 1 grey, 3 colour, 4 CMYK
    bool adobeRgb = false;  // APP14 says the colour data is not YCbCr
};
// false when `bytes` is not a baseline or progressive JPEG with a frame header.
bool readJpegInfo(const QByteArray& bytes, JpegInfo* info);

class PdfImageSet {
public:
    explicit PdfImageSet(const page::PreparedReport& report);

    // The XObject name for an image ("Im1"); empty when the id is unknown or
    // the picture is empty, so there is nothing to draw.
    const QByteArray& use(page::ImageId id);

    // Writes every used image; false and a Czech message on failure.
    bool writeAll(PdfFile& file, Deflater& deflater, int jpegQuality, QString* error);
    // "/Im1 12 0 R ..." for the resource dictionary.
    void appendResources(PdfBytes& out) const;

private:
    struct Entry {
        page::ImageId id;
        QByteArray name;
        int object = 0;
    };
    bool write(PdfFile& file, Deflater& deflater, int jpegQuality, Entry& entry);

    const page::PreparedReport& m_report;
    std::vector<int> m_entryOf; // per ImageId: index into m_entries, -1 unseen, -2 nothing to draw
    std::vector<Entry> m_entries;
    QByteArray m_none;
};

} // namespace sestava::pdf
