/*
 * Offers JPEG as a picture format, adding a quality setting to the shared page options, and also
 * holds the base class's answer on separate files.
 */
#include "export/image/image_exporters.h"
#include "export/image/page_images.h"
#include "export/image/qt_image_encoder.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

// A missing option counts as true, the same default that the option list and writePageImages()
// use.
bool PageImageExporter::filePerPage(const ExportOptions& options) const
{
    return options.value(u"SeparateFiles"_s, true).toBool();
}

QString JpegExporter::id() const
{
    return u"jpeg"_s;
}

QString JpegExporter::caption() const
{
    return u"Obrázek JPEG"_s;
}

QString JpegExporter::suffix() const
{
    return u"jpg"_s;
}

std::vector<ExportOption> JpegExporter::options() const
{
    std::vector<ExportOption> list = pageImageOptions(150);
    // The default of 90 is repeated in write() for jobs that lack the option; change both
    // together.
    ExportOption quality{u"Quality"_s, u"Kvalita JPEG (%); vyšší je ostřejší a větší."_s, 90};
    quality.minimum = 1;
    quality.maximum = 100;
    list.push_back(quality);
    return list;
}

bool JpegExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    const int quality = job.options.value(u"Quality"_s, 90).toInt();
    // The quality is captured by the lambda because the encoder's signature has no place for it.
    return writePageImages(
        job, mainPath, sink,
        [quality](const QImage& image, QIODevice& out, QString* why) {
            return writeQtImage(image, out, "jpeg", quality, why);
        },
        error);
}

} // namespace sestava::exporting
