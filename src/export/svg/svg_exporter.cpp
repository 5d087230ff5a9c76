/*
 * Translates the job's options into picture and document settings and drives one DocumentWriter,
 * either over all pages at once or page by page into numbered files. The same writer and
 * PictureStore serve the whole export, so separate page files can refer to the same picture files.
 * Links between pages follow the same choice: an anchor within the single file, otherwise the name
 * of the other page's file.
 */
#include "export/svg/svg_exporter.h"

#include "export/core/export_sink.h"
#include "export/svg/picture_store.h"
#include "export/svg/svg_document.h"

#include <QFileInfo>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString SvgExporter::id() const
{
    return u"svg"_s;
}

QString SvgExporter::caption() const
{
    return u"SVG soubor"_s;
}

QString SvgExporter::suffix() const
{
    return u"svg"_s;
}

std::vector<ExportOption> SvgExporter::options() const
{
    // filePerPage() and write() look options up by these names, and write() repeats the defaults
    // that are true, so a change here must be made there too.
    return {
        {u"OpenAfterExport"_s, u"Po exportu otevřít soubor."_s, false},
        {u"MultiPage"_s, u"Všechny strany do jednoho souboru, pod sebou (jinak soubor pro každou stranu)."_s, false},
        {u"Formatted"_s, u"Odsadit XML pro čtení."_s, false},
        {u"PictureFormat"_s, u"Formát obrázků."_s, u"PNG"_s, {u"PNG"_s, u"JPEG"_s}, {u"PNG"_s, u"JPEG"_s}},
        {u"UnifiedPictures"_s, u"Obrázek použitý vícekrát uložit jen jednou."_s, true},
        {u"EmbeddedPictures"_s, u"Obrázky vložit do souboru (jinak do složky vedle něj)."_s, true},
        {u"EmbeddedCSS"_s, u"Styly zapsat do prvku <style> (jinak jako atributy prvků)."_s, true},
    };
}

bool SvgExporter::filePerPage(const ExportOptions& options) const
{
    return !options.value(u"MultiPage"_s).toBool();
}

bool SvgExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    const ExportOptions& o = job.options;
    svg::DocumentSettings settings;
    settings.formatted = o.value(u"Formatted"_s).toBool();
    settings.styleElement = o.value(u"EmbeddedCSS"_s, true).toBool();
    settings.title = job.report.info().title;
    settings.items = ItemFilter::of(job);
    PictureSettings pictures;
    // Only "JPEG", in upper or lower case, selects JPEG; other text, even "JPG", gives PNG.
    pictures.format = o.value(u"PictureFormat"_s).toString().compare(u"JPEG"_s, Qt::CaseInsensitive) == 0
                          ? PictureFormat::Jpeg
                          : PictureFormat::Png;
    pictures.unified = o.value(u"UnifiedPictures"_s, true).toBool();
    pictures.embedded = o.value(u"EmbeddedPictures"_s, true).toBool();
    PictureStore store(job.report, pictures, sink, mainPath);

    const int total = job.report.totalPages();
    const bool multiPage = !filePerPage(o);
    const QString mainName = QFileInfo(mainPath).fileName();
    // Must be set before the writer is built, because the writer copies the settings. It refers to
    // locals of this call and must not outlive it. `page` counts from 0, file names from 1.
    settings.pageHref = [&](int page) {
        return multiPage ? svg::pageAnchor(page) : svg::fileHref(pageFileName(mainName, page + 1));
    };
    svg::DocumentWriter writer(job.report, store, settings);
    // Ends here before writeAllPages() could create a main file with no page in it.
    if (total == 0) {
        *error = u"Sestava nemá žádnou stranu, není co exportovat."_s;
        return false;
    }
    if (multiPage)
        return writer.writeAllPages(mainPath, sink, job, error);
    for (int i = 0; i < total; ++i) {
        if (!writer.writeOnePage(i, pageFileName(mainPath, i + 1), sink, error))
            return false;
        // Progress for separate files is reported here; writeAllPages() reports its own.
        if (!job.step(i + 1, total)) {
            error->clear();
            return false;
        }
    }
    return true;
}

} // namespace sestava::exporting
