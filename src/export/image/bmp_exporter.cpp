/*
 * Offers BMP as a picture format: the options and the page loop are the shared ones, and only the
 * encoder passed to them is specific to BMP.
 */
#include "export/image/image_exporters.h"
#include "export/image/page_images.h"
#include "export/image/qt_image_encoder.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString BmpExporter::id() const
{
    return u"bmp"_s;
}

QString BmpExporter::caption() const
{
    return u"Obrázek BMP"_s;
}

QString BmpExporter::suffix() const
{
    return u"bmp"_s;
}

std::vector<ExportOption> BmpExporter::options() const
{
    return pageImageOptions(150);
}

bool BmpExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    // BMP has no quality option, so a fixed -1 is passed in its place.
    return writePageImages(
        job, mainPath, sink,
        [](const QImage& image, QIODevice& out, QString* why) { return writeQtImage(image, out, "bmp", -1, why); },
        error);
}

} // namespace sestava::exporting
