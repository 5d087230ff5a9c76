/*
 * Takes a report through the engine for the commands: loads the template, hands over the -p
 * values, fills the pages and turns the outcome into printed lines and an exit code. load() must
 * succeed before fill(), because it creates m_run and the password and dialog objects that fill()
 * uses. Diagnostics gather in m_run, and m_printed counts those already shown, so
 * printDiagnostics() can follow any stage.
 */
#include "cli/report_run.h"

#include "cli/command_spec.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/run_clock.h"
#include "cli/template_password.h"
#include "page/prepared_report.h"
#include "run/template_load.h"

#include <QFileInfo>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// "soubor.sestava:12:5: chyba: Text1: zpráva"; warnings already carry their word.
QString diagnosticLine(const Diagnostic& d)
{
    const QString line = d.toString();
    if (d.severity != Severity::Error)
        return line;
    // A copy without object and message is rendered just to measure the place:
    // "soubor.sestava:12:5: " is 21 characters, and the word goes in after them. This holds as
    // long as toString() puts the place first and adds nothing for empty fields.
    Diagnostic place = d;
    place.object.clear();
    place.message.clear();
    const qsizetype prefix = place.toString().size();
    return line.left(prefix) + u"chyba: "_s + line.mid(prefix);
}

} // namespace

// ExitOk here does not mean a sound template: faults found in loading go into m_run's diagnostics,
// and the callers must look at exitCode() or isRunnable().
int ReportRun::open(const ParsedCommand& command)
{
    if (const int code = requireTemplatePassword(command))
        return code;
    EnvironmentTemplatePassword password(command.templatePasswordVariable());
    // Not passed to loadTemplate(), so it has to be a named object that lives across that call, as
    // does the password it was built from.
    const io::TemplateCrypter crypter(password);
    Diagnostics loaded;
    run::loadTemplate(m_report, command.templatePath(), loaded);
    m_run = std::make_unique<run::ReportRun>(m_report, loaded);
    return ExitOk;
}

bool ReportRun::takeParameters(const QString& templatePath, const NamedValues& parameters)
{
    QString error;
    const std::optional<Parameters> assigned = assignParameters(parameters, m_report, &error);
    if (!assigned) {
        // The code usageError() returns is dropped; both callers return ExitUsage themselves when
        // they get false.
        usageError({}, error);
        return false;
    }
    for (const auto& [name, value] : assigned->variables)
        m_options.variables[name] = value;
    // m_options keeps a bare pointer to the passwords, so the object belongs to this class and
    // must outlive the runs that use the options.
    m_passwords = std::make_unique<CommandLinePasswords>(assigned->passwords);
    m_dialogs = std::make_unique<CommandLineDialogs>(assigned->controls);
    m_options.passwords = m_passwords.get();
    m_options.templateFolder = QFileInfo(templatePath).absolutePath();
    m_options.cancel = &interruptRequested();
    return true;
}

int ReportRun::load(const ParsedCommand& command)
{
    if (const int code = open(command))
        return code;
    printDiagnostics();
    // Stops before the -p values are matched: a template that did not load properly may lack
    // variables, and correct names would be reported as unknown.
    if (const int code = exitCode())
        return code;
    return takeParameters(command.templatePath(), command.parameters()) ? ExitOk : ExitUsage;
}

int ReportRun::check(const ParsedCommand& command)
{
    if (const int code = open(command))
        return code;
    if (m_run->isRunnable() && !takeParameters(command.templatePath(), command.parameters())) {
        printDiagnostics();
        return ExitUsage;
    }
    // Set again because takeParameters(), which also sets it, is skipped when the template is not
    // runnable, and check() goes on even then.
    m_options.templateFolder = QFileInfo(command.templatePath()).absolutePath();
    m_run->check(m_options);
    printDiagnostics();
    return exitCode();
}

int ReportRun::askDialogs()
{
    switch (m_run->askDialogs(m_dialogs.get(), m_options)) {
    case run::DialogOutcome::Answered:
        return ExitOk;
    case run::DialogOutcome::Cancelled:
        printError(u"Dialog sestavy nemá všechny hodnoty, sestava se nepřipravila a nic se neuložilo."_s);
        return ExitDialog;
    case run::DialogOutcome::Failed:
        break;
    }
    printDiagnostics();
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neuložilo."_s);
        return ExitInterrupted;
    }
    const int code = exitCode();
    // A failed dialog must not yield zero, or fill() would go on; ExitTemplate stands in when no
    // diagnostic explains the failure.
    return code ? code : ExitTemplate;
}

int ReportRun::fill(page::PreparedReport& out, double* firstPageMs)
{
    if (const int code = askDialogs()) {
        // The engine's fill, which would use the page store, is not reached on this path, so the
        // store is finished here.
        out.pages().finish();
        return code;
    }
    ProgressLine progress;
    m_options.progress = [&](int pages) {
        if (pages == 1 && firstPageMs)
            *firstPageMs = runClockMs();
        progress.show(u"Příprava sestavy: strana %1"_s.arg(pages));
    };
    const bool filled = m_run->fill(m_options, out);
    // The callback refers to the local `progress` and to firstPageMs, so it must not stay in
    // m_options after this function returns.
    m_options.progress = nullptr;
    progress.clear();
    printDiagnostics();
    // The order picks the most telling cause: the interrupt first, then a failed page cache, then
    // the diagnostics, and the general message only when none of them explains the failure.
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neuložilo."_s);
        return ExitInterrupted;
    }
    // Pages kept in a file cache may have failed to reach it; the fill stops there.
    if (const QString cacheError = out.pages().errorString(); !cacheError.isEmpty()) {
        printError(cacheError);
        return ExitOutput;
    }
    if (const int code = exitCode())
        return code;
    if (!filled) {
        printError(u"Sestavu se nepodařilo připravit."_s);
        return ExitTemplate;
    }
    return ExitOk;
}

void ReportRun::printDiagnostics()
{
    if (!m_run)
        return;
    const auto& items = m_run->diagnostics().items();
    // Resumes where the last call ended: with 3 items shown after loading and 5 after the fill, it
    // prints those at index 3 and 4.
    for (; m_printed < items.size(); ++m_printed)
        printMessage(diagnosticLine(items[m_printed]));
}

int ReportRun::exitCode() const
{
    return m_run ? exitCodeFor(m_run->diagnostics()) : ExitOk;
}

} // namespace sestava::cli
