/*
 * Converts an image to 24-bit RGB and encodes it onto an open device with Qt's image writer,
 * turning a failure into a message for the user.
 */
#include "export/image/qt_image_encoder.h"

#include <QImageWriter>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

bool writeQtImage(const QImage& image, QIODevice& out, const QByteArray& format, int quality, QString* error)
{
    QImageWriter writer(&out, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // A format without an installed image plugin fails here, in write(), so the kind of error is
    // asked for afterwards.
    if (writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return true;
    *error = writer.error() == QImageWriter::UnsupportedFormatError
                 ? u"Program neumí zapsat formát %1: chybí modul obrázků Qt (balíček libqt6gui6)."_s.arg(
                       QString::fromLatin1(format.toUpper()))
                 : u"Obrázek se nepodařilo zapsat: %1"_s.arg(writer.errorString());
    return false;
}

} // namespace sestava::exporting
