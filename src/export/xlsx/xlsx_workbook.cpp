/*
 * Builds one workbook file from a prepared report with libxlsxwriter. The workbook is opened with
 * its memory options, given its document properties, then filled by a sheet writer that the grid
 * walk calls through two callbacks, one starting the sheet and one taking a page. The sheet writer
 * has to finish before the workbook is closed, since it adds the page breaks then. A return before
 * the final close leaves the closing to the smart pointer.
 */
#include "export/xlsx/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace sestava::exporting {

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

} // namespace

bool writeXlsxWorkbook(const page::PreparedReport& report, const QString& path, const QString& temporaryFolder,
                       const XlsxSettings& settings, QString* error,
                       const std::function<bool(int done, int total)>& progress)
{
    const QByteArray fileName = path.toLocal8Bit();
    QByteArray tmpdir = temporaryFolder.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = settings.constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = tmpdir.data();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(fileName.constData(), &options));
    if (!workbook) {
        *error = u"Sešit nelze založit (nedostatek paměti nebo nepřístupná dočasná složka)."_s;
        return false;
    }

    const page::ReportInfo& info = report.info();
    QByteArray title = info.title.toUtf8();
    QByteArray author = info.author.toUtf8();
    QByteArray subject = info.subject.toUtf8();
    lxw_doc_properties properties{};
    // An empty string becomes a null pointer, so that the property is left unset rather than
    // written empty.
    properties.title = title.isEmpty() ? nullptr : title.data();
    properties.author = author.isEmpty() ? nullptr : author.data();
    properties.subject = subject.isEmpty() ? nullptr : subject.data();
    workbook_set_properties(workbook.get(), &properties);

    XlsxFormats formats(workbook.get(), settings.background);
    XlsxSheetWriter writer(workbook.get(), formats, report, settings.sheet);

    GridSheetCallbacks callbacks;
    callbacks.beginSheet = [&](const GridColumns& columns) { return writer.begin(columns, error); };
    callbacks.page = [&](const GridPage& grid, const page::PreparedPage& page) {
        return writer.addPage(grid, page, error);
    };
    callbacks.progress = progress;
    if (!forEachGridPage(report, settings.grid, GridSheets::OneSheet, callbacks, error))
        return false;
    if (!writer.finish(error))
        return false;

    // The library assembles the file while closing, so errors of the disk can first show here.
    // workbook_close also frees the workbook, hence release(): the smart pointer must not close it
    // a second time.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        *error = u"Sešit nelze dokončit: %1."_s.arg(QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    return true;
}

} // namespace sestava::exporting
