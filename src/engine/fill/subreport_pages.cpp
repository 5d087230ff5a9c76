/*
 * Fills a subreport page into a strip with a DataWalker of its own, on the same run, script and
 * compiler as the main fill. Calls nest when a subreport holds another, and m_active keeps the
 * chain of open pages.
 */
#include "fill/subreport_pages.h"

#include "fill/band_plan.h"
#include "fill/data_walker.h"
#include "fill/fill_run.h"
#include "model/report_page.h"

#include <algorithm>

namespace sestava {

bool SubreportPages::fillSubreport(const ReportPage& page, const ReportItem& object, SubreportStrip& strip)
{
    const auto& pages = m_plan.pages();
    const auto plan = std::find_if(pages.begin(), pages.end(), [&](const PagePlan& p) { return p.page == &page; });
    if (plan == pages.end())
        return false;
    // With A printing B and B printing A, the second call for A finds it here. The message comes
    // once, but the run is marked failed each time.
    if (std::find(m_active.begin(), m_active.end(), &page) != m_active.end()) {
        // It would print itself without end.
        if (!m_reportedLoop) {
            m_run.diagnostics.error(FaultKind::Template,
                                    QStringLiteral("Podsestava „%1“ tiskne stránku „%2“, ve které už sama je; "
                                                   "tiskla by se bez konce. Vyberte jinou stránku podsestavy.")
                                        .arg(object.name(), page.name()),
                                    object.name());
            m_reportedLoop = true;
        }
        m_run.failed = true;
        return false;
    }
    m_active.push_back(&page);
    // Its bands' places are in the strip, not on the report's pages.
    const std::size_t outline = m_run.outline.size();
    FillContext context{m_run.script, m_run.compiler};
    DataWalker walker(m_run, context, *plan, &strip);
    const bool ok = walker.run();
    // Drops the records the walker added: 5 before and 8 after are cut back to 5.
    m_run.outline.resize(outline);
    m_active.pop_back();
    return ok;
}

} // namespace sestava
