/*
 * Sets up a new report with the default script language and one page, which is created as the
 * report's child and takes its paper, orientation and margins from the defaults.
 */
#include "designer/window/designer_settings.h"

#include "model/report.h"

using namespace Qt::StringLiterals;

namespace sestava::designer {

void applyNewReportDefaults(Report& report, const NewReportDefaults& defaults)
{
    report.scriptLanguage = defaults.scriptLanguage;
    auto* page = new ReportPage(&report);
    page->setName(u"Stranka1"_s);
    page->paper = defaults.paper;
    page->orientation = defaults.orientation;
    page->leftMargin = defaults.leftMargin;
    page->rightMargin = defaults.rightMargin;
    page->topMargin = defaults.topMargin;
    page->bottomMargin = defaults.bottomMargin;
}

} // namespace sestava::designer
