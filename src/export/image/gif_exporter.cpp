/*
 * Offers GIF as a picture format by handing writeGif to the shared page loop; its parameters
 * already fit the encoder's, so no wrapper is needed, and the options are the common ones at 150
 * dpi.
 */
#include "export/image/gif_encoder.h"
#include "export/image/image_exporters.h"
#include "export/image/page_images.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString GifExporter::id() const
{
    return u"gif"_s;
}

QString GifExporter::caption() const
{
    return u"Obrázek GIF"_s;
}

QString GifExporter::suffix() const
{
    return u"gif"_s;
}

std::vector<ExportOption> GifExporter::options() const
{
    return pageImageOptions(150);
}

bool GifExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    return writePageImages(job, mainPath, sink, writeGif, error);
}

} // namespace sestava::exporting
