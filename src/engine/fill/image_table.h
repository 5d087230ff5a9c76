#pragma once
// Pictures of one fill, decoded once and added to the prepared report once:
// the same file (or the same bytes) used on every row or page shares one
// ImageId, so exporters embed it once.

#include "page/prepared_report.h"

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QString>

#include <optional>

namespace sestava {

class ImageTable {
public:
    explicit ImageTable(page::PreparedReport& prepared) : m_prepared(prepared) {}

    // The picture of an absolute file path; nullopt when the file is missing
    // or not a picture (`error` says which, in Czech).
    std::optional<page::ImageId> fromFile(const QString& path, QString* error);
    // The picture in `bytes` (embedded or from a data field).
    std::optional<page::ImageId> fromBytes(const QByteArray& bytes, QString* error);
    // Natural size in mm (from the picture's resolution, 96 dpi when it has none).
    QSizeF naturalSize(page::ImageId id) const;

private:
    std::optional<page::ImageId> add(const QByteArray& bytes, QString* error);

    page::PreparedReport& m_prepared;
    QHash<QString, page::ImageId> m_byPath;
    QHash<QString, QString> m_failedPaths; // path -> why it failed
    // Keyed by the bytes themselves: they are shared with the ImageData.
    QHash<QByteArray, page::ImageId> m_byBytes;
    QHash<page::ImageId, QSizeF> m_sizes;
};

} // namespace sestava
