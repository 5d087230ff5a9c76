/*
 * Offers PDF as an export format: it names the format, describes its options and runs the export.
 * The option list and pdfOptions share the same keys, so a key has to be spelt alike in both.
 * write opens the output through the sink, turns the job's options into PdfOptions, adds the item
 * filter and hands everything to writePdf, whose progress callback also carries a cancel back.
 */
#include "export/pdf/pdf_exporter.h"

#include "export/core/export_sink.h"
#include "export/pdf/pdf_writer.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString PdfExporter::id() const
{
    return u"pdf"_s;
}

QString PdfExporter::caption() const
{
    return u"PDF soubor"_s;
}

QString PdfExporter::suffix() const
{
    return u"pdf"_s;
}

std::vector<ExportOption> PdfExporter::options() const
{
    // Supplies the defaults shown to the user, so they follow PdfOptions when it changes. Title
    // and the protection flags set their own below.
    const PdfOptions d;
    ExportOption protection{u"ProtectionFlags"_s,
                            u"Co čtenář smí; méně než vše soubor zašifruje."_s,
                            u"print,modify,copy,annotate"_s,
                            {u"print"_s, u"modify"_s, u"copy"_s, u"annotate"_s},
                            {u"tisk"_s, u"úpravy"_s, u"kopírování"_s, u"poznámky"_s}};
    // Several choices may hold at once, joined by commas into one text; the default names all
    // four.
    protection.multiple = true;
    ExportOption quality{u"Quality"_s, u"Kvalita obrázků JPEG (%)"_s, d.jpegQuality};
    quality.minimum = 1;
    quality.maximum = 100;
    return {
        {u"Title"_s, u"Název dokumentu; prázdný: název sestavy."_s, QString()},
        {u"Author"_s, u"Autor."_s, d.author},
        {u"Subject"_s, u"Předmět."_s, d.subject},
        {u"Outline"_s, u"Přidat osnovu sestavy jako záložky."_s, d.outline},
        {u"PrintOptimized"_s, u"Optimalizovat pro tisk."_s, d.printOptimized},
        {u"Background"_s, u"Exportovat pozadí."_s, d.background},
        {u"HTMLTags"_s, u"Zpracovat značky HTML v textech."_s, d.htmlTags},
        quality,
        protection,
        {u"HideToolbar"_s, u"Prohlížeč skryje nástrojovou lištu."_s, d.hideToolbar},
        {u"HideMenubar"_s, u"Prohlížeč skryje nabídku."_s, d.hideMenubar},
        {u"HideWindowUI"_s, u"Prohlížeč skryje ovládací prvky okna."_s, d.hideWindowUI},
        {u"FitWindow"_s, u"Okno prohlížeče se přizpůsobí první straně."_s, d.fitWindow},
        {u"CenterWindow"_s, u"Okno prohlížeče se vystředí."_s, d.centerWindow},
        {u"PrintScaling"_s, u"Tisk z prohlížeče smí měnit měřítko."_s, d.printScaling},
    };
}

PdfOptions PdfExporter::pdfOptions(const ExportOptions& options, const page::PreparedReport& report)
{
    PdfOptions o;
    o.title = options.value(u"Title"_s).toString();
    // The same fallback as in writeInfo, made early so that the title is empty only when the
    // report has none either.
    if (o.title.isEmpty())
        o.title = report.info().title;
    // From here to the quality, the current value of o is the fallback, so a missing key keeps the
    // default of PdfOptions.
    o.author = options.value(u"Author"_s, o.author).toString();
    o.subject = options.value(u"Subject"_s, o.subject).toString();
    o.outline = options.value(u"Outline"_s, o.outline).toBool();
    o.printOptimized = options.value(u"PrintOptimized"_s, o.printOptimized).toBool();
    o.background = options.value(u"Background"_s, o.background).toBool();
    o.htmlTags = options.value(u"HTMLTags"_s, o.htmlTags).toBool();
    o.jpegQuality = options.value(u"Quality"_s, o.jpegQuality).toInt();
    // The six viewer settings pass no fallback, so a missing key does not pick up the value in
    // PdfOptions.
    o.hideToolbar = options.value(u"HideToolbar"_s).toBool();
    o.hideMenubar = options.value(u"HideMenubar"_s).toBool();
    o.hideWindowUI = options.value(u"HideWindowUI"_s).toBool();
    o.fitWindow = options.value(u"FitWindow"_s).toBool();
    o.centerWindow = options.value(u"CenterWindow"_s).toBool();
    o.printScaling = options.value(u"PrintScaling"_s).toBool();
    // Without the key the permissions stay as PdfOptions sets them. With it, each one not named is
    // switched off: "Print, copy" allows printing and copying only, and an empty text allows none
    // of the four. Unknown words are ignored.
    if (options.contains(u"ProtectionFlags"_s)) {
        QStringList flags;
        for (const QString& flag : options.value(u"ProtectionFlags"_s).toString().split(u','))
            flags << flag.trimmed().toLower();
        o.permissions.print = flags.contains(u"print"_s);
        o.permissions.modify = flags.contains(u"modify"_s);
        o.permissions.copy = flags.contains(u"copy"_s);
        o.permissions.annotate = flags.contains(u"annotate"_s);
    }
    return o;
}

bool PdfExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;
    bool cancelled = false;
    PdfOptions options = pdfOptions(job.options, job.report);
    // The filter comes from the job itself and not from its options, so pdfOptions cannot fill it
    // in.
    options.items = ItemFilter::of(job);
    const bool written = writePdf(job.report, *out, options, error, [&](int page, int total) {
        // Kept outside the callback because the result of writePdf alone does not tell a cancel
        // from a failure.
        cancelled = !job.step(page, total);
        return !cancelled;
    });
    // An empty message marks a cancel, so whatever was put there on the way out is removed. error
    // must point to a string here.
    if (cancelled)
        error->clear();
    return written;
}

} // namespace sestava::exporting
