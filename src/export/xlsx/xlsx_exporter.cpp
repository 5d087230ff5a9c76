/*
 * Builds the workbook in a private folder and copies the finished file to the export's output.
 * write() turns the job's options into XlsxSettings, makes the item filter the grid's keep test,
 * creates the output and lets writeXlsxWorkbook() do the work. Progress comes back through a
 * lambda, which also records whether the job was cancelled. The folder is deleted with its local
 * object, so the copy has to finish inside write().
 */
#include "export/xlsx/xlsx_exporter.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "export/xlsx/xlsx_workbook.h"

#include <QFile>
#include <QTemporaryDir>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString XlsxExporter::id() const
{
    return u"xlsx"_s;
}

QString XlsxExporter::caption() const
{
    return u"Sešit Excelu"_s;
}

QString XlsxExporter::suffix() const
{
    return u"xlsx"_s;
}

std::vector<ExportOption> XlsxExporter::options() const
{
    // write() looks these up by name, except SuppressPageHeadersFooters, and repeats each default
    // that is true; a name or default changed here must change there too.
    return {
        {u"ExportEMF"_s, u"Kreslené obrázky (čárové kódy, grafy) v tiskovém rozlišení 300 dpi; jinak 96 dpi."_s, true},
        {u"AsText"_s, u"Čísla a data zapsat jako text, jak jsou vytištěna."_s, false},
        {u"Background"_s, u"Exportovat barvy pozadí buněk."_s, true},
        {u"FastExport"_s, u"Rychlý export s malou pamětí (list se zapisuje po řádcích)."_s, true},
        {u"PageBreaks"_s, u"Konec stránky sestavy jako konec stránky listu."_s, true},
        {u"EmptyLines"_s, u"Zachovat prázdné řádky tam, kde je na stránce mezera."_s, true},
        {u"SuppressPageHeadersFooters"_s, u"Vynechat záhlaví a zápatí stránek."_s, false},
    };
}

bool XlsxExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    XlsxSettings settings;
    // No fallback is given: a missing option is an invalid QVariant, which reads as false, the
    // default above.
    settings.sheet.asText = job.options.value(u"AsText"_s).toBool();
    settings.sheet.pageBreaks = job.options.value(u"PageBreaks"_s, true).toBool();
    settings.sheet.pictureDpi = job.options.value(u"ExportEMF"_s, true).toBool() ? 300.0 : 96.0;
    settings.background = job.options.value(u"Background"_s, true).toBool();
    settings.constantMemory = job.options.value(u"FastExport"_s, true).toBool();
    settings.grid.emptyLines = job.options.value(u"EmptyLines"_s, true).toBool();
    const ItemFilter filter = ItemFilter::of(job);
    // keep stays unset when nothing is filtered out. The lambda holds its own copy of the filter,
    // so it does not depend on the local variable.
    if (!filter.keepsEverything())
        settings.grid.keep = [filter](const page::Item& item) { return filter.keeps(item); };

    // The output first: a path that cannot be written fails before the work.
    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;

    // The library writes a file by name: a private folder holds it (and the
    // library's own temporary files) until it is complete and copied out.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = u"Pro export sešitu nelze vytvořit dočasnou složku: %1"_s.arg(folder.errorString());
        return false;
    }
    const QString temporary = folder.filePath(u"sestava.xlsx"_s);
    bool cancelled = false;
    // Returning false from the callback passes the cancel on; the flag is needed because a cancel
    // and a failure both end in a false result.
    const bool written = writeXlsxWorkbook(job.report, temporary, folder.path(), settings, error, [&](int done, int total) {
        cancelled = !job.step(done, total);
        return !cancelled;
    });
    if (!written) {
        // A cancel is not an error to show, so any message set on the way is dropped and the
        // caller gets false with an empty text.
        if (cancelled)
            error->clear();
        return false;
    }

    QFile file(temporary);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"Zapsaný sešit nelze přečíst: %1"_s.arg(file.errorString());
        return false;
    }
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        // An empty chunk alone does not tell a failed read from the end of the data, so the file's
        // error state decides.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            *error = u"Zapsaný sešit nelze přečíst: %1"_s.arg(file.errorString());
            return false;
        }
        if (out->write(chunk) != chunk.size()) {
            // The sink's own reason comes first; the device's error text is used only when the
            // sink has none.
            const QString why = sink.writeError();
            *error = why.isEmpty() ? u"Soubor %1 nelze zapsat: %2"_s.arg(mainPath, out->errorString()) : why;
            return false;
        }
    }
    return true;
}

} // namespace sestava::exporting
