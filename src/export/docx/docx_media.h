#pragma once
// The pictures of a document: each distinct picture is stored once in
// word/media, however often the report shows it.

#include "export/docx/docx_parts.h"
#include "page/prepared_report.h"

#include <QHash>

#include <vector>

namespace sestava::exporting::docx {

enum class PictureType { Png, Jpeg };

class MediaStore {
public:
    MediaStore(const page::PreparedReport& report, PictureType type);

    // The relationship id of the picture; empty when it cannot be stored
    // (an empty or undecodable image).
    QString relationFor(page::ImageId image);
    // The same for a picture drawn here (shapes, barcodes, charts).
    QString relationFor(const QImage& image);
    const std::vector<MediaPart>& parts() const { return m_parts; }

private:
    QByteArray encode(const page::ImageData& data) const;
    QString store(const QByteArray& bytes);

    const page::PreparedReport& m_report;
    PictureType m_type;
    QHash<page::ImageId, QString> m_byImage;
    QHash<QByteArray, QString> m_byContent; // the same picture under several ids
    std::vector<MediaPart> m_parts;
};

} // namespace sestava::exporting::docx
