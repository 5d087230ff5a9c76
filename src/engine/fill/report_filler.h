#pragma once
// The band engine: a template and its data into prepared pages. Every
// expression is compiled once before the first row; pages are appended to
// the prepared report as soon as each is complete, so a viewer can show
// page 1 while the rest fills.

#include "model/diagnostics.h"
#include "page/prepared_report.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sestava {

class Report;

namespace data {
class DataSource;
class PasswordProvider;
}

struct FillOptions {
    // Report variables set from outside (-p NAME=VALUE, dialog pages); they
    // win over the variables' own expressions.
    std::map<QString, QVariant> variables;
    // Folder of the template file; relative data and picture paths resolve here.
    QString templateFolder;
    data::PasswordProvider* passwords = nullptr;
    // Checked between bands; when set the fill stops (returns false, no error).
    std::atomic<bool>* cancel = nullptr;
    // Called after each finished page with the number of pages so far.
    std::function<void(int pages)> progress;
    // Data sets the host program offers by name; the fill asks each factory
    // for a fresh source, on the fill's own thread.
    std::vector<std::pair<QString, std::function<std::unique_ptr<data::DataSource>()>>> hostDataSets;
    // False when the host lets templates open no database connections of
    // their own: a template that has one then fails with a diagnostic.
    bool allowConnections = true;
    // Elements of the kinds offered by the host that it makes available
    // ("barcode", "chart", ...); unset: every kind. A template holding an
    // object of another such kind fails with a diagnostic at each object.
    std::optional<QStringList> hostKinds;
    // Items one page may hold, far above any real page. Bands that take no
    // room (height 0) would otherwise stack every row on one page, which no
    // page cache can hand to the disk: the fill stops there with an error.
    std::size_t maxPageItems = 200000;
};

// Compiles every expression and script of the report without reading data
// (what `sestava check` runs). False when anything fails to compile.
bool compileReport(const Report& report, const FillOptions& options, Diagnostics& diagnostics);

// The fill writes into `report` while it runs (its scripts change objects;
// the fill puts them back at the end of each pass), so `report` must be no
// one else's meanwhile: a front end runs a copy (run::ReportRun).
//
// Fills `out` (which should be empty) and marks its page store finished.
// False when the fill could not run to its end: a compile or data error, a
// failed script handler, or a cancel. Errors of single objects (a missing
// picture) are reported in `diagnostics` while the object prints empty and
// the fill goes on.
bool fillReport(const Report& report, const FillOptions& options, page::PreparedReport& out,
                Diagnostics& diagnostics);

} // namespace sestava
