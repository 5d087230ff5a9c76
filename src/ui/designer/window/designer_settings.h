#pragma once
// What the designer takes from its settings component: the defaults of a
// report created in it, its own background gradient, and what it may call
// on the report object (preview, check).

#include "model/diagnostics.h"
#include "model/report.h"
#include "model/report_page.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

namespace sestava::data {
class PasswordProvider;
}

namespace sestava::designer {

struct NewReportDefaults {
    QString scriptLanguage = QStringLiteral("JavaScript");
    QFont font;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    ReportPage::Paper paper = ReportPage::Paper::A4;
    ReportPage::Orientation orientation = ReportPage::Orientation::Portrait;
};

struct DesignerSettings {
    NewReportDefaults defaults;
    // Said in the status bar: which family stands for the asked one.
    QString fontNote;
    QColor gradientStart;
    QColor gradientEnd;
    // The template's file suffix, without the dot.
    QString templatesExt = QStringLiteral("sestava");
    // Recovery copies go here (empty: the user's data folder).
    QString recoveryFolder;
    // Minutes between recovery copies.
    int autosaveMinutes = 3;
};

// What the report object offers the designer.
struct DesignerHooks {
    // Prepares and shows the template as it is now; returns when the preview closes.
    std::function<void()> preview;
    // `sestava check` of the template as it is now.
    std::function<Diagnostics()> check;
    // Asks for a connection's password when the data panel reads a data set
    // (not owned; may be null: such a connection then fails with its message).
    data::PasswordProvider* passwords = nullptr;
};

// Gives `report` (emptied, without pages) the defaults of a new report: one
// page and the script language.
void applyNewReportDefaults(Report& report, const NewReportDefaults& defaults);

} // namespace sestava::designer
