/*
 * Prints chosen pages of a prepared report through one QPainter on a QPrinter. Page indexes and
 * copies are first expanded into a flat list of sheets, and the loop then reads, lays out and
 * paints one sheet after another. The first page is read before painting begins, because the
 * printer needs its layout by then. Failure and cancel both return false with a message.
 */
#include "export/print/print_pages.h"

#include "render/page_painter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace sestava::print {
namespace {

// QPageSize gets the upright size and the orientation goes separately: a page of 297 x 210 mm
// becomes 210 x 297 with Landscape. A square page counts as portrait.
QPageLayout layoutFor(const page::PreparedPage& p)
{
    const bool landscape = p.size.width() > p.size.height();
    const QSizeF portrait = landscape ? p.size.transposed() : p.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The order of sheets: collated copies repeat the whole range, uncollated
// repeat each page.
std::vector<int> sheetOrder(const std::vector<int>& pages, int copies, bool collate)
{
    std::vector<int> order;
    order.reserve(pages.size() * std::size_t(std::max(1, copies)));
    // Pages 0 and 2 in two copies give 0, 2, 0, 2 when collated and 0, 0, 2, 2 when not.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            order.insert(order.end(), pages.begin(), pages.end());
    } else {
        for (int p : pages)
            order.insert(order.end(), std::size_t(copies), p);
    }
    return order;
}

// The printer as the user knows it: its name, or the file a PDF printer writes.
QString printerCaption(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return u"„%1“"_s.arg(printer.outputFileName());
    return printer.printerName();
}

} // namespace

QString printJobName(const QString& reportName, const QString& templateFile)
{
    if (!reportName.trimmed().isEmpty())
        return reportName.trimmed();
    // completeBaseName() cuts off just the last suffix, so "a.b.xml" gives "a.b".
    const QString base = QFileInfo(templateFile).completeBaseName();
    return base.isEmpty() ? u"Sestava"_s : base;
}

bool printPages(QPrinter& printer, page::PreparedReport& report, const PrintJob& job,
                const std::function<bool(int, int)>& progress, QString* error)
{
    if (!printer.isValid()) {
        *error = u"Tiskárna %1 není dostupná."_s.arg(printerCaption(printer));
        return false;
    }
    if (job.pages.empty()) {
        *error = u"Není co tisknout: vybraný rozsah neobsahuje žádnou stránku."_s;
        return false;
    }
    // A caller without a name still gives the queue one.
    printer.setDocName(printJobName(job.name, QString()));
    printer.setCreator(u"sestava"_s);
    // Copies and collation are done here so that every driver gives the same sheets.
    printer.setCopyCount(1);
    // Puts the origin at the paper's edge instead of the printable area, so that page coordinates
    // need no margin offset.
    printer.setFullPage(true);
    const std::vector<int> order = sheetOrder(job.pages, std::max(1, job.copies), job.collate);

    auto first = report.pages().page(order.front());
    if (!first) {
        *error = u"Stránku %1 nelze přečíst."_s.arg(order.front() + 1);
        return false;
    }
    printer.setPageLayout(layoutFor(*first));
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = u"Tisk na tiskárnu %1 nelze zahájit."_s.arg(printerCaption(printer));
        return false;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The first sheet reuses the page already read for the layout; copies of later pages are
        // fetched again.
        auto pageData = i == 0 ? first : report.pages().page(order[i]);
        if (!pageData) {
            // Aborting drops the job, as far as the print system still can, rather than ending it
            // as a normal short print.
            printer.abort();
            *error = u"Stránku %1 nelze přečíst."_s.arg(order[i] + 1);
            return false;
        }
        // The new layout must be set before newPage(), as it takes effect with the next page; the
        // first sheet got its own before begin().
        if (i > 0) {
            // Each page prints on its own paper size and orientation.
            printer.setPageLayout(layoutFor(*pageData));
            if (!printer.newPage()) {
                painter.end();
                *error = u"Tiskárna %1 nepřijala další stránku."_s.arg(printerCaption(printer));
                return false;
            }
        }
        render::PaintOptions options;
        // Page sizes are in millimetres, so the scale is dots per millimetre: 600 dpi / 25.4 is
        // about 23.6.
        options.scale = printer.resolution() / 25.4;
        options.background = false;
        render::paintPage(painter, *pageData, report, options);
        // Progress counts sheets, not distinct pages: three pages in two copies run to 6.
        if (progress && !progress(int(i) + 1, int(order.size()))) {
            printer.abort();
            painter.end();
            *error = u"Tisk byl zrušen."_s;
            return false;
        }
    }
    // Ending the painter closes the job and can itself fail, so success is reported only after it.
    if (!painter.end()) {
        *error = u"Tisk na tiskárnu %1 se nepodařilo dokončit."_s.arg(printerCaption(printer));
        return false;
    }
    return true;
}

} // namespace sestava::print
