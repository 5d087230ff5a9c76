#pragma once
// The dialogs of a report run, before it prepares the report: the
// template's dialog pages in order, then one generated page for the asked
// variables that no page sets. The pages' handlers run in a script engine
// of their own, under the same watchdog as the fill's.

#include "model/diagnostics.h"

#include <QString>
#include <QVariant>

#include <map>

namespace sestava {
class Report;
struct FillOptions;
} // namespace sestava

namespace sestava::run {

class DialogHost;

// What the user chose: each control's value by its name, and the report
// variables the pages set.
struct DialogAnswers {
    std::map<QString, QVariant> controls;
    std::map<QString, QVariant> variables;
};

enum class DialogOutcome {
    Answered,  // every page confirmed (or there was none)
    Cancelled, // the user cancelled a page: no report, and no error
    Failed,    // a handler, a data set or the template failed (see the diagnostics)
};

// Whether the report has dialog pages or asks for a variable.
bool hasDialogs(const Report& report);

// Shows the dialogs of `report` through `host` and fills `answers`. The
// report's controls keep the values chosen. With no host, a template with
// dialog pages fails (the program allows none) and asked variables keep
// their defaults.
DialogOutcome askDialogs(Report& report, DialogHost* host, const FillOptions& options, DialogAnswers& answers,
                         Diagnostics& diagnostics);

// Gives a fill the answers: the controls of `report` take their values
// (expressions read them as Name.value) and the variables join `options`.
void applyAnswers(Report& report, const DialogAnswers& answers, FillOptions& options);

} // namespace sestava::run
