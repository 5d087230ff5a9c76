#pragma once
// What every command that runs a report shares: loading and checking the
// template, sorting the -p values into variables and passwords, filling the
// prepared report, and printing each diagnostic once to stderr.

#include "cli/command_line_passwords.h"
#include "fill/report_filler.h"
#include "model/diagnostics.h"
#include "model/report.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace sestava::page {
class PreparedReport;
}

namespace sestava::cli {

class ReportRun {
public:
    // Loads and validates the template and takes the -p values; stops at the
    // first stage that fails. Returns ExitOk, or the exit code of the first
    // error (printed).
    int load(const QString& templatePath, const NamedValues& parameters);
    // Loads, validates and compiles every expression and script without
    // reading data, going on past faults so that every one is listed.
    int check(const QString& templatePath, const NamedValues& parameters);
    // Fills `out` and checks its page store; `firstPageMs` (may be null)
    // gets the run clock when page 1 was ready.
    int fill(page::PreparedReport& out, double* firstPageMs = nullptr);

    const Report& report() const { return m_report; }
    // Prints the diagnostics not printed yet.
    void printDiagnostics();
    // The exit code for what was collected so far.
    int exitCode() const;

private:
    // False when the file is missing.
    bool readTemplate(const QString& templatePath);
    // False (usage error printed) when a -p value names nothing in the report.
    bool takeParameters(const QString& templatePath, const NamedValues& parameters);

    Report m_report;
    Diagnostics m_diagnostics;
    std::size_t m_printed = 0;
    QSet<QString> m_printedLines;
    std::unique_ptr<CommandLinePasswords> m_passwords;
    FillOptions m_options;
};

} // namespace sestava::cli
