/*
 * Offers the XML spreadsheet as an export format: it names the format, lists its options with
 * their defaults, and turns the options of a job into workbook settings. Writing creates the
 * output through the sink, hands it to the workbook writer and passes progress on to the job,
 * which may stop the export.
 */
#include "export/xml/xml_exporter.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "export/xml/xml_workbook.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString XmlExporter::id() const
{
    return u"xml"_s;
}

QString XmlExporter::caption() const
{
    return u"Tabulka Excelu jako XML"_s;
}

QString XmlExporter::suffix() const
{
    return u"xml"_s;
}

std::vector<ExportOption> XmlExporter::options() const
{
    ExportOption rows{u"RowsCount"_s, u"Nový list po tolika řádcích; 0: bez omezení."_s, 0};
    rows.minimum = 0;
    rows.maximum = 1048576;
    return {
        {u"Background"_s, u"Exportovat barvy pozadí buněk."_s, true},
        {u"Creator"_s, u"Autor uvedený v dokumentu."_s, u"Sestava"_s},
        {u"EmptyLines"_s, u"Zachovat prázdné řádky tam, kde je na stránce mezera."_s, true},
        {u"SuppressPageHeadersFooters"_s, u"Vynechat záhlaví a zápatí stránek."_s, false},
        rows,
        {u"Split"_s,
         u"Rozdělení do listů."_s,
         u"none"_s,
         {u"none"_s, u"page"_s},
         {u"jeden list (nebo po RowsCount řádcích)"_s, u"každá stránka na vlastní list"_s}},
    };
}

bool XmlExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    XmlWorkbookSettings settings;
    settings.background = job.options.value(u"Background"_s, true).toBool();
    settings.creator = job.options.value(u"Creator"_s, settings.creator).toString();
    settings.grid.emptyLines = job.options.value(u"EmptyLines"_s, true).toBool();
    // A missing option converts to 0, which means no limit on rows.
    settings.rowsPerSheet = job.options.value(u"RowsCount"_s).toInt();
    // Case is ignored, and a value other than "page" gives the undivided mode.
    settings.sheetPerPage = job.options.value(u"Split"_s).toString().compare(u"page"_s, Qt::CaseInsensitive) == 0;
    const ItemFilter filter = ItemFilter::of(job);
    // Without a filter in force the predicate stays unset. The lambda holds its own copy of the
    // filter.
    if (!filter.keepsEverything())
        settings.grid.keep = [filter](const page::Item& item) { return filter.keeps(item); };

    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;
    // A stop by the user and a failure both come back as false; this flag tells them apart.
    bool cancelled = false;
    const bool written = writeXmlWorkbook(job.report, *out, settings, error, [&](int done, int total) {
        cancelled = !job.step(done, total);
        return !cancelled;
    });
    if (!written) {
        // A stop leaves the message empty. After a failure the sink's own reason, if it has one,
        // replaces the writer's message.
        if (cancelled)
            error->clear();
        else if (const QString why = sink.writeError(); !why.isEmpty())
            *error = why;
    }
    return written;
}

} // namespace sestava::exporting
