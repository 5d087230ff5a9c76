#pragma once
// The fill's subreports: a subreport page is filled by the same band engine
// as every other page, for the row the subreport object prints on, into a
// strip that the object then places (and the page layout cuts).

#include "fill/object_filler.h"

#include <vector>

namespace sestava {

struct FillRun;
class ReportPlan;

class SubreportPages : public SubreportFill {
public:
    SubreportPages(FillRun& run, const ReportPlan& plan) : m_run(run), m_plan(plan) {}

    bool fillSubreport(const ReportPage& page, const ReportItem& object, SubreportStrip& strip) override;

private:
    FillRun& m_run;
    const ReportPlan& m_plan;
    // The pages being filled, outermost first.
    std::vector<const ReportPage*> m_active;
    bool m_reportedLoop = false;
};

} // namespace sestava
