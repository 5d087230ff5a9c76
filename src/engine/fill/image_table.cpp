/*
 * Turns picture files and raw bytes into image ids of the prepared report. Both entry points end
 * in add(), which looks the bytes up, decodes them if they are new, registers the picture and
 * remembers its natural size. Two paths with equal content therefore get the same id.
 */
#include "fill/image_table.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace sestava {

std::optional<page::ImageId> ImageTable::fromFile(const QString& path, QString* error)
{
    if (auto it = m_byPath.constFind(path); it != m_byPath.constEnd())
        return *it;
    // A path that failed once keeps its message and is not tried again, even if the file appears
    // later.
    if (auto it = m_failedPaths.constFind(path); it != m_failedPaths.constEnd()) {
        if (error)
            *error = *it;
        return std::nullopt;
    }
    QString why;
    std::optional<page::ImageId> id;
    QFile file(path);
    if (!QFileInfo(path).isFile())
        why = QStringLiteral("soubor neexistuje.");
    else if (!file.open(QIODevice::ReadOnly))
        why = QStringLiteral("soubor nelze číst (%1).").arg(file.errorString());
    else
        id = add(file.readAll(), &why);
    if (!id) {
        m_failedPaths.insert(path, why);
        if (error)
            *error = why;
        return std::nullopt;
    }
    m_byPath.insert(path, *id);
    return id;
}

std::optional<page::ImageId> ImageTable::fromBytes(const QByteArray& bytes, QString* error)
{
    QString why;
    auto id = add(bytes, &why);
    if (!id && error)
        *error = why;
    return id;
}

std::optional<page::ImageId> ImageTable::add(const QByteArray& bytes, QString* error)
{
    if (auto it = m_byBytes.constFind(bytes); it != m_byBytes.constEnd())
        return *it;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    page::ImageData data;
    data.format = reader.format();
    data.image = reader.read();
    if (data.image.isNull()) {
        *error = QStringLiteral("obsah není obrázek v podporovaném formátu (PNG, JPEG, BMP, GIF, SVG).");
        return std::nullopt;
    }
    data.source = bytes;
    const QImage& image = data.image;
    // For example, 3780 dots per metre give 1000 / 3780 = 0.265 mm per pixel, so 378 pixels
    // measure 100 mm.
    const double mmPerPixelX = image.dotsPerMeterX() > 0 ? 1000.0 / image.dotsPerMeterX() : 25.4 / 96.0;
    const double mmPerPixelY = image.dotsPerMeterY() > 0 ? 1000.0 / image.dotsPerMeterY() : 25.4 / 96.0;
    // The size must be worked out before `data` is moved below, since `image` refers into it.
    const QSizeF natural(image.width() * mmPerPixelX, image.height() * mmPerPixelY);
    const page::ImageId id = m_prepared.addImage(std::move(data));
    m_byBytes.insert(bytes, id);
    m_sizes.insert(id, natural);
    return id;
}

QSizeF ImageTable::naturalSize(page::ImageId id) const
{
    // An unknown id gives a default QSizeF, which is invalid (-1 by -1).
    return m_sizes.value(id);
}

} // namespace sestava
