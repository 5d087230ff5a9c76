#pragma once
// Encodes through Qt's own image writers (JPEG, BMP).

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QString>

namespace sestava::exporting {

// `quality` -1 leaves the writer's default. The image is written without
// alpha (pages are opaque). False with a Czech message.
bool writeQtImage(const QImage& image, QIODevice& out, const QByteArray& format, int quality, QString* error);

} // namespace sestava::exporting
