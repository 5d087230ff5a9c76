#include "export/svg/picture_store.h"

#include "export/core/export_sink.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QUrl>

namespace sestava::exporting {

namespace {
// Embedded data URLs kept for pictures that repeat; beyond this the cache starts again.
constexpr std::size_t cachedDataUrls = 16;
} // namespace

PictureStore::PictureStore(const page::PreparedReport& report, PictureSettings settings, ExportSink& sink,
                           const QString& mainPath)
    : m_report(report), m_settings(settings), m_sink(sink)
{
    const QFileInfo main(mainPath);
    m_folderName = folderName(mainPath);
    m_folder = main.dir().filePath(m_folderName);
}

QString PictureStore::folderName(const QString& mainPath)
{
    return QFileInfo(mainPath).completeBaseName() + QStringLiteral("_obrazky");
}

QSize PictureStore::pixelSize(page::ImageId id) const
{
    return m_report.image(id).image.size();
}

PictureStore::Encoded PictureStore::encode(page::ImageId id) const
{
    const page::ImageData data = m_report.image(id);
    Encoded out;
    if (data.image.isNull())
        return out;
    const bool png = m_settings.format == PictureFormat::Png;
    out.mime = png ? "image/png" : "image/jpeg";
    out.suffix = png ? "png" : "jpg";
    // The original file goes as it is when it already has the chosen format.
    if (!data.source.isEmpty() && data.format == (png ? "png" : "jpeg")) {
        out.bytes = data.source;
        return out;
    }
    QImage image = data.image;
    if (!png && image.hasAlphaChannel()) {
        // JPEG has no transparency: what shows through is the white page.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png)
        writer.setQuality(90);
    if (!writer.write(image))
        out.bytes.clear();
    return out;
}

QString PictureStore::href(page::ImageId id, QString* error)
{
    if (m_settings.embedded || m_settings.unified) {
        if (auto it = m_hrefs.find(id); it != m_hrefs.end())
            return it->second;
    }
    const Encoded encoded = encode(id);
    if (encoded.bytes.isEmpty())
        return {};
    QString href;
    if (m_settings.embedded) {
        href = QStringLiteral("data:%1;base64,%2")
                   .arg(QLatin1StringView(encoded.mime), QString::fromLatin1(encoded.bytes.toBase64()));
        if (m_hrefs.size() >= cachedDataUrls)
            m_hrefs.clear();
        m_hrefs.emplace(id, href);
        return href;
    }
    // Unified: named by the picture, so that one picture is one file;
    // otherwise every use gets a file of its own.
    const QLatin1StringView suffix(encoded.suffix);
    const QString name = m_settings.unified
                             ? QStringLiteral("obrazek%1.%2").arg(id + 1).arg(suffix)
                             : QStringLiteral("obrazek%1_%2.%3").arg(id + 1).arg(++m_files).arg(suffix);
    const QString path = QDir(m_folder).filePath(name);
    QIODevice* file = m_sink.create(path, error, true);
    if (!file)
        return {};
    if (file->write(encoded.bytes) != encoded.bytes.size()) {
        *error = QStringLiteral("Obrázek „%1“ nelze zapsat: %2")
                     .arg(QDir::toNativeSeparators(path), m_sink.writeError());
        return {};
    }
    // A folder named after the user's file may hold spaces or '#'.
    href = QString::fromLatin1(QUrl::toPercentEncoding(m_folderName + u'/' + name, "/"));
    if (m_settings.unified)
        m_hrefs.emplace(id, href);
    return href;
}

} // namespace sestava::exporting
