/*
 * Encodes pictures as PNG or JPEG and hands out their relationship ids. A report image is looked
 * up by its id first, which saves encoding it again; after that the SHA-256 of the encoded bytes
 * merges equal pictures, whether they come from the report or were drawn. New pictures are
 * numbered in the order they arrive.
 */
#include "export/docx/docx_media.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPainter>

namespace sestava::exporting::docx {

using namespace Qt::StringLiterals;

MediaStore::MediaStore(const page::PreparedReport& report, PictureType type)
    : m_report(report)
    , m_type(type)
{
}

QString MediaStore::relationFor(page::ImageId image)
{
    if (const auto it = m_byImage.constFind(image); it != m_byImage.cend())
        return *it;
    const QString relation = store(encode(m_report.image(image)));
    // An empty relation is remembered as well, so an image that cannot be encoded is tried only
    // once.
    m_byImage.insert(image, relation);
    return relation;
}

QString MediaStore::relationFor(const QImage& image)
{
    return store(encode(page::ImageData{image, {}, {}}));
}

QString MediaStore::store(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    QString relation = m_byContent.value(digest);
    if (relation.isEmpty()) {
        // Parts are only ever appended, so the number is unique: after two stored pictures comes
        // rIdImg3 with image3.png.
        const int number = int(m_parts.size()) + 1;
        relation = u"rIdImg%1"_s.arg(number);
        const QString suffix = m_type == PictureType::Jpeg ? u"jpeg"_s : u"png"_s;
        m_parts.push_back({relation, u"image%1.%2"_s.arg(number).arg(suffix), bytes});
        m_byContent.insert(digest, relation);
    }
    return relation;
}

QByteArray MediaStore::encode(const page::ImageData& data) const
{
    // This comes before the null check: original JPEG bytes are enough, even without a decoded
    // image.
    if (m_type == PictureType::Jpeg && data.format.compare("jpeg", Qt::CaseInsensitive) == 0
        && !data.source.isEmpty())
        return data.source; // a photograph keeps its own bytes
    if (data.image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (m_type == PictureType::Jpeg) {
        // JPEG has no transparency: what shows through is the white paper.
        QImage flat(data.image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, data.image);
        painter.end();
        flat.save(&buffer, "JPEG", 90);
    } else {
        data.image.save(&buffer, "PNG");
    }
    return bytes;
}

} // namespace sestava::exporting::docx
