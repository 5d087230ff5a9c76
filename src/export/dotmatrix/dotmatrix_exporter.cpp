/*
 * Writes a prepared report as dot-matrix text, to a file from the sink or as one raw job to a
 * print queue. write() turns the options into settings, lays each page on a character grid of the
 * same pitch and lets a single EscpText turn the grids into bytes, after its set-up codes.
 * printsRaw() alone decides the target, so write() and writesFiles() agree on it. File output
 * leaves in pieces, while print output is gathered whole and sent after the last page.
 */
#include "export/dotmatrix/dotmatrix_exporter.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "export/dotmatrix/raw_print_job.h"
#include "export/print/print_pages.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString DotMatrixExporter::id() const
{
    return u"txt"_s;
}

QString DotMatrixExporter::caption() const
{
    return u"Text pro jehličkové tiskárny"_s;
}

QString DotMatrixExporter::suffix() const
{
    return u"txt"_s;
}

// settings() and printsRaw() look these keys up by name and repeat the defaults, so a change here
// has to be made there too.
std::vector<ExportOption> DotMatrixExporter::options() const
{
    ExportOption escModel{u"EscModel"_s, u"Řídicí kódy tiskárny: 0 Epson ESC/P, 1 žádné (prostý text)."_s, 0};
    escModel.minimum = 0;
    escModel.maximum = 1;
    return {
        escModel,
        {u"GraphicFrames"_s, u"Rámečky kreslit znaky tiskárny pro čáry (jinak znaky + - |)."_s, false},
        {u"SaveToFile"_s, u"Uložit do souboru; jinak poslat přímo na tiskárnu."_s, false},
        {u"UseIniSettings"_s, u"Pamatovat si zvolená nastavení."_s, true},
        {u"Printer"_s, u"Tiskárna (fronta CUPS), když se neukládá do souboru."_s, QString()},
        {u"CodePage"_s,
         u"Kódová stránka češtiny."_s,
         u"CP852"_s,
         {u"CP852"_s, u"Kamenicky"_s},
         {u"PC Latin 2 (CP852)"_s, u"Kamenický"_s}},
        {u"CharsPerInch"_s,
         u"Znaků na palec."_s,
         u"10"_s,
         {u"10"_s, u"12"_s, u"15"_s, u"17"_s, u"20"_s},
         {u"10 (pica)"_s, u"12 (elite)"_s, u"15"_s, u"17 (zhuštěné pica)"_s, u"20 (zhuštěné elite)"_s}},
        {u"LinesPerInch"_s, u"Řádků na palec."_s, u"6"_s, {u"6"_s, u"8"_s}, {}},
    };
}

// Values that are not offered fall back instead of failing: a pitch of 11, or text that is no
// number, becomes 10, a line spacing other than 8 becomes 6, and an unknown code page becomes
// CP852. EscModel text that is no number reads as 0, which means ESC/P.
DotMatrixSettings DotMatrixExporter::settings(const ExportOptions& options)
{
    DotMatrixSettings s;
    s.escp = options.value(u"EscModel"_s, 0).toInt() == 0;
    s.graphicFrames = options.value(u"GraphicFrames"_s, false).toBool();
    s.codePage = options.value(u"CodePage"_s).toString().compare(u"Kamenicky"_s, Qt::CaseInsensitive) == 0
                     ? CodePage::Kamenicky
                     : CodePage::Cp852;
    s.cpi = options.value(u"CharsPerInch"_s, u"10"_s).toInt();
    if (s.cpi != 12 && s.cpi != 15 && s.cpi != 17 && s.cpi != 20)
        s.cpi = 10;
    s.lpi = options.value(u"LinesPerInch"_s, u"6"_s).toInt() == 8 ? 8 : 6;
    return s;
}

// With SaveToFile false but a blank Printer the answer is false, so a file is made after all.
bool DotMatrixExporter::printsRaw(const ExportOptions& options)
{
    return !options.value(u"SaveToFile"_s, false).toBool() && !options.value(u"Printer"_s).toString().trimmed().isEmpty();
}

bool DotMatrixExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    const DotMatrixSettings s = settings(job.options);
    EscpText text(s);
    CharGridOptions grid;
    // 17 and 20 cpi are the condensed 10 and 12 cpi: 17.14 and 20 characters.
    grid.cpi = s.cpi == 17 ? 120.0 / 7.0 : double(s.cpi);
    grid.lpi = s.lpi;
    // The lambda holds its own copy because `items` ends with this if statement, while the filter
    // is used in the page loop.
    if (const ItemFilter items = ItemFilter::of(job); !items.keepsEverything())
        grid.keep = [items](const page::Item& item) { return items.keeps(item); };
    const bool raw = printsRaw(job.options);
    // For printing, `out` stays null and the sink is not asked for a file.
    QIODevice* out = raw ? nullptr : sink.create(mainPath, error);
    if (!raw && !out)
        return false;

    QByteArray bytes = text.start();
    const int total = job.report.pages().count();
    for (int i = 0; i < total; ++i) {
        const auto page = job.report.pages().page(i);
        if (!page) {
            *error = u"Stranu %1 připravené sestavy nelze přečíst."_s.arg(i + 1);
            return false;
        }
        bytes += text.page(buildCharPage(*page, job.report, grid), page->size.height());
        // Past 65536 bytes the finished pages go to the file, so a long report does not pile up in
        // memory. Without `out` everything is kept, as the print job takes its data in one array.
        if (out && bytes.size() > (1 << 16)) {
            if (out->write(bytes) != bytes.size()) {
                *error = sink.writeError();
                return false;
            }
            bytes.clear();
        }
        // An empty error with a false result tells a stop requested through step() from a failure
        // that has a message.
        if (!job.step(i + 1, total)) {
            error->clear();
            return false;
        }
    }
    if (raw)
        return sendRawPrintJob(job.options.value(u"Printer"_s).toString().trimmed(),
                               print::printJobName(job.report.info().title, QString()), bytes, error);
    // Writes what is left since the last piece; for a report without pages that is just the set-up
    // codes.
    if (out->write(bytes) != bytes.size()) {
        *error = sink.writeError();
        return false;
    }
    return true;
}

} // namespace sestava::exporting
