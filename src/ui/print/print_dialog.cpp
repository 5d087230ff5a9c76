/*
 * Fills a QPrinter from the saved defaults, lets the user change it in the print dialog, then
 * turns the accepted choice into a page list for printPages. The one printer object carries the
 * state throughout: the defaults go into it, the dialog edits it, and chosenPages and the job read
 * it back. Page numbers are 1-based in the printer and the dialog but 0-based in the job, so they
 * are converted on the way in and on the way out.
 */
#include "print/print_dialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace sestava::print {
namespace {

// The pages the dialog's choice stands for (0-based).
std::optional<std::vector<int>> chosenPages(const QPrinter& printer, QPrintDialog::PrintRange range,
                                            int currentPage, int pageCount, QString* error)
{
    switch (range) {
    case QPrintDialog::CurrentPage:
        return std::vector<int>{currentPage};
    case QPrintDialog::PageRange: {
        std::vector<int> pages;
        for (const QPageRanges::Range& r : printer.pageRanges().toRangeList()) {
            // A range reaching outside the report is refused whole, not clipped: with 10 pages,
            // 8-12 gives the error and nothing is printed.
            if (r.from < 1 || r.to > pageCount) {
                *error = u"Rozsah %1-%2 přesahuje sestavu, která má %3 stran."_s.arg(r.from).arg(r.to).arg(pageCount);
                return std::nullopt;
            }
            // The dialog's 2-4 becomes the indexes 1, 2, 3.
            for (int n = r.from; n <= r.to; ++n)
                pages.push_back(n - 1);
        }
        return pages;
    }
    case QPrintDialog::AllPages:
    case QPrintDialog::Selection:
        break;
    }
    return parsePageRange(QString(), pageCount, error);
}

} // namespace

bool printWithDialog(QWidget* parent, page::PreparedReport& report, int currentPage, const PrintDefaults& defaults)
{
    const int pageCount = report.pages().count();
    QPrinter printer(QPrinter::HighResolution);
    // A remembered printer that the system no longer knows is skipped, and QPrinter keeps its own
    // choice.
    if (!defaults.printerName.isEmpty() && !QPrinterInfo::printerInfo(defaults.printerName).isNull())
        printer.setPrinterName(defaults.printerName);
    printer.setCopyCount(std::max(1, defaults.copies));
    printer.setCollateCopies(defaults.collate);
    QString ignored;
    // A default range that does not parse is dropped without a message, because the user can still
    // pick one in the dialog. A blank one sets no range, so the dialog is not switched to page
    // ranges below.
    if (const auto pages = parsePageRange(defaults.pageRange, pageCount, &ignored);
        pages && !defaults.pageRange.trimmed().isEmpty()) {
        QPageRanges ranges;
        for (int p : *pages)
            ranges.addPage(p + 1);
        printer.setPageRanges(ranges);
    }

    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"Tisk sestavy"_s);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // An empty report would otherwise give a maximum below the minimum.
    dialog.setMinMax(1, std::max(1, pageCount));
    // chosenPages looks at the printer's ranges only in PageRange mode, so a preset range must
    // select that mode too.
    if (!printer.pageRanges().isEmpty())
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    QString error;
    const auto pages = chosenPages(printer, dialog.printRange(), currentPage, pageCount, &error);
    if (!pages) {
        QMessageBox::critical(parent, u"Tisk"_s, error);
        return false;
    }
    const PrintJob job{defaults.jobName, *pages, printer.copyCount(), printer.collateCopies()};

    // One step per printed page: 3 pages in 2 copies make 6. The callback then takes over whatever
    // total printPages reports.
    QProgressDialog progress(u"Tisknu…"_s, u"Zrušit"_s, 0, int(job.pages.size()) * job.copies, parent);
    progress.setWindowTitle(u"Tisk sestavy"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const bool printed = printPages(printer, report, job, [&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(u"Tisknu stránku %1 z %2"_s.arg(done).arg(total));
        // Lets a click on the cancel button arrive before wasCanceled is read.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    }, &error);
    // Cancelling also makes printPages return false, but it is the user's wish and gets no error
    // box.
    if (!printed && !progress.wasCanceled())
        QMessageBox::critical(parent, u"Tisk se nezdařil"_s, error);
    return printed;
}

} // namespace sestava::print
