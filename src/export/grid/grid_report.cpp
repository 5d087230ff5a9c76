/*
 * Walks a prepared report and hands out its pages as grids, with a sheet per page or one sheet for
 * all. A sheet's columns are collected and finished first, then beginSheet is called, then the
 * page callback with rows built on those columns. A callback that returns false ends the walk with
 * the error text left as it was, while an unreadable page sets it.
 */
#include "export/grid/grid_builder.h"

namespace sestava::exporting {

namespace {

std::shared_ptr<const page::PreparedPage> readPage(const page::PreparedReport& report, int index, QString* error)
{
    auto page = report.pages().page(index);
    if (!page) {
        const QString why = report.pages().errorString();
        *error = why.isEmpty() ? QStringLiteral("Stranu %1 připravené sestavy nelze přečíst.").arg(index + 1)
                               : QStringLiteral("Stranu %1 připravené sestavy nelze přečíst: %2").arg(index + 1).arg(why);
    }
    return page;
}

} // namespace

bool forEachGridPage(const page::PreparedReport& report, const GridOptions& options, GridSheets sheets,
                     const GridSheetCallbacks& callbacks, QString* error)
{
    const int count = report.pages().count();
    // One sheet reads the pages twice, first for columns and then for rows, so 10 pages make 20
    // steps.
    const int total = sheets == GridSheets::OneSheet ? 2 * count : count;
    int done = 0;
    auto progress = [&] { return !callbacks.progress || callbacks.progress(++done, total); };

    if (sheets == GridSheets::PerPage) {
        for (int i = 0; i < count; ++i) {
            const auto page = readPage(report, i, error);
            if (!page)
                return false;
            GridColumns columns(options.tolerance);
            columns.addPage(*page, options.keep);
            columns.finish();
            if (callbacks.beginSheet && !callbacks.beginSheet(columns))
                return false;
            if (callbacks.page && !callbacks.page(buildGridPage(*page, i, report, columns, options), *page))
                return false;
            if (!progress())
                return false;
        }
        return true;
    }

    // The shared columns must be complete before the first row is built, since the last page may
    // still add an edge. The second pass reads the pages again, so they need not all be held in
    // between.
    GridColumns columns(options.tolerance);
    for (int i = 0; i < count; ++i) {
        const auto page = readPage(report, i, error);
        if (!page)
            return false;
        columns.addPage(*page, options.keep);
        if (!progress())
            return false;
    }
    columns.finish();
    if (callbacks.beginSheet && !callbacks.beginSheet(columns))
        return false;
    int nextRow = 0;
    for (int i = 0; i < count; ++i) {
        const auto page = readPage(report, i, error);
        if (!page)
            return false;
        GridPage grid = buildGridPage(*page, i, report, columns, options, nextRow);
        // Pages of 0, 12, 0 and 8 rows get a break just before the last: the first two start at
        // row 0 and the third has no rows to break before.
        grid.pageBreakBefore = nextRow > 0 && !grid.rows.empty();
        nextRow += int(grid.rows.size());
        if (callbacks.page && !callbacks.page(grid, *page))
            return false;
        if (!progress())
            return false;
    }
    return true;
}

} // namespace sestava::exporting
