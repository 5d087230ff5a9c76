#pragma once
// What every command that runs a report shares: the engine's report run,
// the -p values sorted into variables and passwords, and each diagnostic
// printed once to stderr.

#include "cli/command_line_dialogs.h"
#include "cli/command_line_passwords.h"
#include "cli/command_spec.h"
#include "fill/report_filler.h"
#include "model/diagnostics.h"
#include "model/report.h"
#include "run/report_run.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace sestava::page {
class PreparedReport;
}

namespace sestava::cli {

class ReportRun {
public:
    // Loads and checks the command's template (an encrypted one with the
    // password from --template-password-variable) and takes the -p values;
    // stops at the first stage that fails. Returns ExitOk, or the exit code
    // of the first error (printed).
    int load(const ParsedCommand& command);
    // Loads, checks and compiles every expression and script without reading
    // data, going on past faults so that every one is listed; the -p values
    // are matched only when the template itself is sound.
    int check(const ParsedCommand& command);
    // Answers the template's dialogs from the -p values, then fills `out`
    // and checks its page store; `firstPageMs` (may be null) gets the run
    // clock when page 1 was ready.
    int fill(page::PreparedReport& out, double* firstPageMs = nullptr);

    const Report& report() const { return m_report; }
    // Prints the diagnostics not printed yet.
    void printDiagnostics();
    // The exit code for what was collected so far.
    int exitCode() const;

private:
    // Shows nothing: the dialogs take the -p values (see CommandLineDialogs).
    int askDialogs();
    // Loads the template and starts the engine's run on it; ExitUsage
    // (printed) when it is encrypted and no password is given.
    int open(const ParsedCommand& command);
    // False (usage error printed) when a -p value names nothing in the report.
    bool takeParameters(const QString& templatePath, const NamedValues& parameters);

    Report m_report;
    std::unique_ptr<run::ReportRun> m_run;
    std::size_t m_printed = 0;
    std::unique_ptr<CommandLinePasswords> m_passwords;
    std::unique_ptr<CommandLineDialogs> m_dialogs;
    FillOptions m_options;
};

} // namespace sestava::cli
