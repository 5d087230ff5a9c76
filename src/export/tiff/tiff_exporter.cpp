/*
 * Renders the report's pages to images and gathers them in one TIFF file. write() reads the
 * options, then passes each page through the item filter, has pageImage() draw it and hands the
 * image to TiffPages, which fills a temporary file. The sink's output is created only after that
 * file is closed, so a page loop that fails or is cancelled leaves the sink untouched. When
 * job.step() stops the export, write() returns false without setting a message of its own.
 */
#include "export/tiff/tiff_exporter.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "export/image/page_images.h"
#include "export/tiff/tiff_pages.h"

#include <QDir>
#include <QTemporaryFile>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString TiffExporter::id() const
{
    return u"tiff"_s;
}

QString TiffExporter::caption() const
{
    return u"Obrázek TIFF"_s;
}

QString TiffExporter::suffix() const
{
    return u"tif"_s;
}

std::vector<ExportOption> TiffExporter::options() const
{
    // write() repeats this name and the default of 200 as its fallback, so the two must change
    // together.
    ExportOption dpi{u"Resolution"_s, u"Rozlišení (bodů na palec)."_s, 200};
    dpi.minimum = 36;
    dpi.maximum = 1200;
    return {dpi,
            {u"ColorMode"_s, u"Barvy."_s, u"Color"_s, {u"Color"_s, u"Gray"_s, u"BlackWhite"_s},
             {u"barevně"_s, u"odstíny šedi"_s, u"černobíle pro fax (CCITT G4)"_s}},
            {u"Compression"_s, u"Komprese barevných a šedých stran (černobílé mají vždy CCITT G4)."_s, u"LZW"_s,
             {u"LZW"_s, u"Deflate"_s}, {u"LZW"_s, u"Deflate (ZIP)"_s}}};
}

bool TiffExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    const QString mode = job.options.value(u"ColorMode"_s, u"Color"_s).toString();
    // A value that matches neither name ends up as colour; in the same way a missing compression
    // ends up as LZW.
    const TiffColor color = mode == u"Gray" ? TiffColor::Gray
                            : mode == u"BlackWhite" ? TiffColor::BlackWhite
                                                    : TiffColor::Color;
    const TiffCompression compression = job.options.value(u"Compression"_s).toString() == u"Deflate"
                                            ? TiffCompression::Deflate
                                            : TiffCompression::Lzw;
    const int dpi = job.options.value(u"Resolution"_s, 200).toInt();

    // libtiff seeks back while it writes: the pages go to a private file,
    // which is then copied into the export's file.
    QTemporaryFile scratch(QDir::temp().filePath(u"sestava-XXXXXX.tif"_s));
    if (!scratch.open()) {
        *error = u"Nelze vytvořit dočasný soubor v „%1“: %2"_s.arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                                     scratch.errorString());
        return false;
    }
    const page::PageStore& pages = job.report.pages();
    const int total = pages.count();
    const ItemFilter filter = ItemFilter::of(job);
    {
        // The block ends the writer's life before the copy. On an early return its destructor
        // closes the TIFF first, and only then does scratch, declared earlier, remove the file.
        TiffPages tiff(scratch.fileName(), color, compression, dpi, total);
        if (!tiff.isOpen()) {
            *error = u"Dočasný soubor TIFF nelze otevřít."_s;
            return false;
        }
        for (int i = 0; i < total; ++i) {
            const auto page = filter.apply(pages.page(i));
            if (!page) {
                *error = pages.errorString().isEmpty() ? u"Stranu %1 nelze přečíst."_s.arg(i + 1) : pages.errorString();
                return false;
            }
            const QImage image = pageImage(job, *page, dpi, error);
            if (image.isNull() || !tiff.add(image, error))
                return false;
            if (!job.step(i + 1, total))
                return false;
        }
        // The end of the file is written here, so the copy below must not start before this has
        // succeeded.
        if (!tiff.close(error))
            return false;
    }
    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;
    // libtiff wrote through a handle of its own, opened by name; this one reads the result from
    // the start.
    scratch.seek(0);
    QByteArray chunk;
    // Pieces of at most 1 MiB keep memory use independent of the file's size: 2.5 MiB takes three
    // pieces. A short write counts as a failure.
    while (!(chunk = scratch.read(1 << 20)).isEmpty())
        if (out->write(chunk) != chunk.size()) {
            *error = u"Zápis selhal."_s;
            return false;
        }
    return true;
}

} // namespace sestava::exporting
