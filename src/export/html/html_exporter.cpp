/*
 * Offers the HTML export with its options and runs it. The names listed in options() are the keys
 * write() looks up, so the two must change together. write() turns the job's options into document
 * and picture settings, opens the main file through the sink, and lets DocumentWriter fill it
 * while PictureStore takes care of the pictures.
 */
#include "export/html/html_exporter.h"

#include "export/core/export_sink.h"
#include "export/html/html_document.h"
#include "export/svg/picture_store.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString HtmlExporter::id() const
{
    return u"html"_s;
}

QString HtmlExporter::caption() const
{
    return u"HTML soubor"_s;
}

QString HtmlExporter::suffix() const
{
    return u"html"_s;
}

std::vector<ExportOption> HtmlExporter::options() const
{
    return {
        {u"Layout"_s, u"Rozvržení stránky."_s, u"Positioned"_s, {u"Positioned"_s, u"Table"_s},
         {u"jako strany sestavy"_s, u"tabulka"_s}},
        {u"FixedWidth"_s, u"Strany a sloupce tabulky mají šířku papíru (jinak se roztáhnou na šířku okna)."_s, true},
        {u"Background"_s, u"Exportovat výplně rámečků, tvarů a buněk."_s, false},
        {u"Centered"_s, u"Strany vystředit v okně prohlížeče."_s, false},
        {u"EmptyLines"_s, u"Tabulka: ponechat prázdné řádky (mezery mezi objekty)."_s, true},
        {u"Print"_s, u"Po otevření stránky nabídnout tisk."_s, false},
        {u"PictureType"_s, u"Formát obrázků ve složce vedle souboru."_s, u"PNG"_s, {u"PNG"_s, u"JPEG"_s},
         {u"PNG"_s, u"JPEG"_s}},
    };
}

// False whatever the options say, since the pictures are not embedded and go beside the main file.
bool HtmlExporter::writesOneStream(const ExportOptions& options) const
{
    (void)options;
    return false;
}

bool HtmlExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    const ExportOptions& o = job.options;
    html::DocumentSettings settings;
    // The fallback of true repeats the default in options(), so a job that leaves the key out
    // behaves the same; EmptyLines below does likewise.
    settings.fixedWidth = o.value(u"FixedWidth"_s, true).toBool();
    settings.background = o.value(u"Background"_s).toBool();
    settings.centered = o.value(u"Centered"_s).toBool();
    settings.print = o.value(u"Print"_s).toBool();
    // Letter case is ignored, and a value other than Table gives the placed pages. PictureType
    // works the same way, with PNG as the way out.
    settings.table = o.value(u"Layout"_s).toString().compare(u"Table"_s, Qt::CaseInsensitive) == 0;
    settings.emptyLines = o.value(u"EmptyLines"_s, true).toBool();
    settings.title = job.report.info().title;
    settings.items = ItemFilter::of(job);
    PictureSettings pictures;
    pictures.format = o.value(u"PictureType"_s).toString().compare(u"JPEG"_s, Qt::CaseInsensitive) == 0
                          ? PictureFormat::Jpeg
                          : PictureFormat::Png;
    pictures.embedded = false;
    pictures.unified = true;
    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;
    // The store is declared before the writer, which holds a reference to it, so it is destroyed
    // after it.
    PictureStore store(job.report, pictures, sink, mainPath);
    html::DocumentWriter writer(job.report, store, settings);
    if (!writer.write(*out, job, error))
        return false;
    // DocumentWriter does not look at the results of its writes to the device, so a failed write
    // shows up here, once the whole document has been put out.
    if (!sink.writeError().isEmpty()) {
        *error = sink.writeError();
        return false;
    }
    return true;
}

} // namespace sestava::exporting
