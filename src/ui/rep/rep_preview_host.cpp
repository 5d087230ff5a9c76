/*
 * Carries out what the preview asks for on the report object's template: printing, exporting and
 * page setup. Both export entries look up a registered filter by its format id and settle its
 * options, either in the filter's own dialog or from the stored settings, and then meet in
 * exportWith, which finds the destination and writes. Page setup is read from the first template
 * page but written back to each page, after which the report object is told to renew its run. The
 * host keeps only a reference to the report object, so that object must outlive it.
 */
#include "rep/rep_preview_host.h"

#include "model/report_page.h"
#include "print/print_dialog.h"
#include "rep/rep_export_filter.h"
#include "rep/rep_report.h"
#include "run/report_files.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

const QString lastFolderKey = u"Export/LastFolder"_s;

} // namespace

RepPreviewHost::RepPreviewHost(TrepReport& report) : m_report(report) {}

void RepPreviewHost::print(QWidget* parent, page::PreparedReport& prepared, int currentPage, const QString& jobName)
{
    // The dialog starts from the print settings stored in the template; only the job name comes
    // from the caller.
    const Report& r = m_report.report();
    print::PrintDefaults defaults;
    defaults.copies = r.printCopies;
    defaults.collate = r.printCollate;
    defaults.printerName = r.printerName;
    defaults.pageRange = r.printPageRange;
    defaults.jobName = jobName;
    print::printWithDialog(parent, prepared, currentPage, defaults);
}

std::vector<preview::ExportFormat> RepPreviewHost::exportFormats() const
{
    std::vector<preview::ExportFormat> formats;
    for (TrepExportFilter* filter : TrepExportFilter::registered())
        formats.push_back({filter->formatId(), filter->caption(), filter->icon()});
    return formats;
}

void RepPreviewHost::exportReport(QWidget* parent, page::PreparedReport& prepared, const QString& formatId,
                                  const QString& fileBaseName)
{
    // The format id must be one that exportFormats() handed out. An unknown one ends here without
    // a message, whereas quickExport tells the user.
    TrepExportFilter* filter = TrepExportFilter::registered(formatId);
    if (!filter)
        return;
    auto settings = m_report.settings();
    // False from the options dialog ends the export before a file name is asked for.
    if (!filter->editOptions(parent, *settings))
        return;
    exportWith(parent, prepared, *filter, fileBaseName);
}

void RepPreviewHost::quickExport(QWidget* parent, page::PreparedReport& prepared, const QString& formatId,
                                 const QString& fileBaseName)
{
    TrepExportFilter* filter = TrepExportFilter::registered(formatId);
    if (!filter) {
        QMessageBox::warning(parent, u"Rychlý export"_s, u"Formát exportu %1 není v tomto programu k dispozici."_s.arg(formatId));
        return;
    }
    auto settings = m_report.settings();
    // No options dialog here: the filter takes its options from the settings store, so that the
    // file name or destination is the next thing the user is asked for.
    filter->loadOptions(*settings);
    exportWith(parent, prepared, *filter, fileBaseName);
}

void RepPreviewHost::exportWith(QWidget* parent, page::PreparedReport& prepared, TrepExportFilter& filter,
                                const QString& fileBaseName)
{
    auto settings = m_report.settings();
    // Set before the branch below because the suggested file name is built from it. With an empty
    // base name and the suffix "pdf", the dialog proposes "sestava.pdf" in the last export folder,
    // or in the home folder when none is stored yet.
    filter.documentName = fileBaseName.isEmpty() ? u"sestava"_s : fileBaseName;
    QString path;
    if (filter.writesFile()) {
        const QString folder = settings->value(lastFolderKey, QDir::homePath()).toString();
        const QString suggested = QDir(folder).filePath(filter.documentName + u'.' + filter.fileSuffix());
        // The component asks about replacing files itself: a format may write
        // one file per page, which the dialog does not know of.
        path = QFileDialog::getSaveFileName(parent, u"Export – %1"_s.arg(filter.caption()), suggested,
                                            filter.fileFilter(), nullptr, QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return;
        // A name typed without a suffix gets the filter's: "may" becomes "may.pdf" for the suffix
        // "pdf", while "may.txt" stays as typed. This must precede confirmOverwrite, which has to
        // check the name that will really be written.
        if (QFileInfo(path).suffix().isEmpty())
            path += u'.' + filter.fileSuffix();
        // Stored before the question about replacing files, so the folder is remembered even when
        // the user then declines.
        settings->setValue(lastFolderKey, QFileInfo(path).absolutePath());
        if (!filter.confirmOverwrite(parent, path, prepared.pages().count()))
            return;
    } else if (!filter.chooseDestination(parent, *settings)) {
        // A filter that writes no file picks its own destination, and path stays empty in the call
        // to exportToFile.
        return;
    }

    QString error;
    filter.readFiles = run::filesReportReads(m_report.report(), m_report.report().fileName());
    // A cancelled export says nothing: the user knows.
    if (!filter.exportToFile(prepared, path, &error, parent) && !error.isEmpty())
        QMessageBox::critical(parent, u"Export se nezdařil"_s, error);
}

preview::PageSettings RepPreviewHost::pageSettings() const
{
    preview::PageSettings s;
    const auto pages = m_report.report().pages();
    // A template without pages yields the default settings, as there is no front page to read.
    if (pages.empty())
        return s;
    // The first page speaks for the whole report, so differing sizes or margins on later pages do
    // not show in the setup.
    const ReportPage& p = *pages.front();
    // Only custom paper uses the page's own width and height; a named format takes its standard
    // size, whatever the page's fields hold.
    const QSizeF paper = p.paper == ReportPage::Paper::Custom ? QSizeF(p.paperWidth, p.paperHeight)
                                                              : ReportPage::paperSize(p.paper);
    s.paperSize = paper;
    s.landscape = p.orientation == ReportPage::Orientation::Landscape;
    s.margins = QMarginsF(p.leftMargin, p.topMargin, p.rightMargin, p.bottomMargin);
    const PaperFormat* format = paperFormat(p.paper);
    s.paperName = format ? QString::fromUtf16(format->name) : QString();
    return s;
}

void RepPreviewHost::setPageSettings(const preview::PageSettings& settings)
{
    // A name that matches no known format, such as the empty one pageSettings() gives for paper
    // without an entry, makes the pages Custom. The width and height written below then decide the
    // size.
    const PaperFormat* format = paperFormat(settings.paperName);
    const ReportPage::Paper paper = format ? format->paper : ReportPage::Paper::Custom;
    // The setup applies to every page of the template, as the user sees one report.
    for (ReportPage* p : m_report.report().pages()) {
        p->paper = paper;
        p->paperWidth = settings.paperSize.width();
        p->paperHeight = settings.paperSize.height();
        p->orientation = settings.landscape ? ReportPage::Orientation::Landscape : ReportPage::Orientation::Portrait;
        p->leftMargin = settings.margins.left();
        p->topMargin = settings.margins.top();
        p->rightMargin = settings.margins.right();
        p->bottomMargin = settings.margins.bottom();
    }
    // Must follow the loop: the new run is made from the template as it stands at this call.
    m_report.templateChanged();
}

std::unique_ptr<QSettings> RepPreviewHost::settings() const
{
    return m_report.settings();
}

} // namespace sestava::rep
