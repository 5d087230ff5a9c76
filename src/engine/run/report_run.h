#pragma once
// The one way to run a report, shared by the command-line tool and the
// report object behind the preview: check the template, fill a copy of it,
// and give every fault with the file, line, column and object it concerns.
//
// A run takes its copy of the template on the thread that holds the
// template, when it is made; its fill may then go on another thread while
// the holder keeps editing its own template. What the template's scripts
// change during the fill stays in the copy.

#include "fill/report_filler.h"
#include "model/diagnostics.h"
#include "run/dialog_run.h"

#include <memory>

namespace sestava {
class Report;
namespace page {
class PreparedReport;
}
} // namespace sestava

namespace sestava::run {

class ReportRun {
public:
    // Copies `report` as it stands and checks the copy. `loaded` holds what
    // loading the template found (run::loadTemplate): an error there stops
    // the run, as does any fault the check finds.
    explicit ReportRun(const Report& report, const Diagnostics& loaded = {});
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The faults found so far (the load's and the check's), each placed.
    const Diagnostics& diagnostics() const { return m_diagnostics; }
    // False when a template error keeps the run from filling.
    bool isRunnable() const { return m_runnable; }

    // Compiles every expression and script and checks the fields they use
    // where a data set's fields can be known without reading it (`sestava
    // check`), also when the template has other faults, so that every one is
    // listed. False when anything is wrong.
    bool check(const FillOptions& options);
    // Before the fill, on the thread of `host`: shows the template's dialog
    // pages and asks its asked variables (see dialog_run.h), keeping the
    // answers for every later fill of this run. Cancelled means no report
    // and no error.
    DialogOutcome askDialogs(DialogHost* host, const FillOptions& options);
    bool hasDialogs() const;
    const DialogAnswers& answers() const { return m_answers; }
    // A run made anew for the same request (the template changed in the
    // preview) keeps what the user answered the first time.
    void setAnswers(DialogAnswers answers) { m_answers = std::move(answers); }
    // Fills `out` from the copy (one fill at a time, on any thread). False
    // when the run is not runnable, or the fill failed or was cancelled.
    bool fill(const FillOptions& options, page::PreparedReport& out);

private:
    // Adds what a compile or fill found, each with the template's file and
    // the line and column of the object it names; a fault found twice is
    // kept once.
    void addPlaced(const Diagnostics& found);

    std::unique_ptr<Report> m_copy;
    Diagnostics m_diagnostics;
    // What the check found: the compile and the fill find some of the same
    // faults again (a band's unknown data set, a group without a condition,
    // an unknown style), and the check's message is the one kept.
    Diagnostics m_checked;
    bool m_runnable = false;
    DialogAnswers m_answers;
};

} // namespace sestava::run
