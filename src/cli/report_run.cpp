#include "cli/report_run.h"

#include "cli/command_spec.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/run_clock.h"
#include "io/report_loader.h"
#include "io/validator.h"
#include "page/prepared_report.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// "soubor.sestava:12:5: chyba: Text1: zpráva"; warnings already carry their word.
QString diagnosticLine(const Diagnostic& d)
{
    const QString line = d.toString();
    if (d.severity != Severity::Error)
        return line;
    Diagnostic place = d;
    place.object.clear();
    place.message.clear();
    const qsizetype prefix = place.toString().size();
    return line.left(prefix) + u"chyba: "_s + line.mid(prefix);
}

// The template item a diagnostic names ("Text1" or "Text1.text"), or nullptr.
const ReportItem* namedItem(const Report& report, const QString& object)
{
    const QString name = object.section(u'.', 0, 0);
    if (name.isEmpty())
        return nullptr;
    return report.findChild<const ReportItem*>(name);
}

} // namespace

bool ReportRun::readTemplate(const QString& templatePath)
{
    const QFileInfo file(templatePath);
    if (!file.isFile()) {
        m_diagnostics.error(FaultKind::Template, u"Šablona „"_s + templatePath
                                + u"“ neexistuje. Zkontrolujte cestu k souboru .sestava."_s);
        return false;
    }
    const std::size_t before = m_diagnostics.items().size();
    io::loadReport(m_report, file.filePath(), m_diagnostics);
    // The loader leaves out what it does not know and warns; a report run
    // without those parts would not be the report its author made.
    const auto& items = m_diagnostics.items();
    const bool leftOut = std::any_of(items.begin() + qsizetype(before), items.end(),
                                     [](const Diagnostic& d) { return d.severity == Severity::Warning; });
    if (leftOut) {
        Diagnostic d;
        d.file = QDir::toNativeSeparators(templatePath);
        d.message = u"Šablona obsahuje části, které tento program nezná (viz varování výše); bez nich by "
                    "sestava nebyla úplná. Opravte šablonu, nebo použijte novější verzi programu."_s;
        m_diagnostics.add(d);
    }
    return true;
}

bool ReportRun::takeParameters(const QString& templatePath, const NamedValues& parameters)
{
    QString error;
    const std::optional<Parameters> assigned = assignParameters(parameters, m_report, &error);
    if (!assigned) {
        usageError({}, error);
        return false;
    }
    for (const auto& [name, value] : assigned->variables)
        m_options.variables[name] = value;
    m_passwords = std::make_unique<CommandLinePasswords>(assigned->passwords);
    m_options.passwords = m_passwords.get();
    m_options.templateFolder = QFileInfo(templatePath).absolutePath();
    m_options.cancel = &interruptRequested();
    return true;
}

int ReportRun::load(const QString& templatePath, const NamedValues& parameters)
{
    if (readTemplate(templatePath) && !m_diagnostics.hasErrors())
        io::validateReport(m_report, m_diagnostics);
    printDiagnostics();
    if (const int code = exitCode())
        return code;
    return takeParameters(templatePath, parameters) ? ExitOk : ExitUsage;
}

int ReportRun::check(const QString& templatePath, const NamedValues& parameters)
{
    if (readTemplate(templatePath)) {
        io::validateReport(m_report, m_diagnostics);
        if (!takeParameters(templatePath, parameters)) {
            printDiagnostics();
            return ExitUsage;
        }
        compileReport(m_report, m_options, m_diagnostics);
    }
    printDiagnostics();
    return exitCode();
}

int ReportRun::fill(page::PreparedReport& out, double* firstPageMs)
{
    ProgressLine progress;
    m_options.progress = [&](int pages) {
        if (pages == 1 && firstPageMs)
            *firstPageMs = runClockMs();
        progress.show(u"Příprava sestavy: strana %1"_s.arg(pages));
    };
    const bool filled = fillReport(m_report, m_options, out, m_diagnostics);
    m_options.progress = nullptr;
    progress.clear();
    printDiagnostics();
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neuložilo."_s);
        return ExitInterrupted;
    }
    if (const int code = exitCode())
        return code;
    if (!filled) {
        printError(u"Sestavu se nepodařilo připravit."_s);
        return ExitTemplate;
    }
    // Pages kept in a file cache may have failed to reach it.
    if (const QString cacheError = out.pages().errorString(); !cacheError.isEmpty()) {
        printError(cacheError);
        return ExitOutput;
    }
    return ExitOk;
}

void ReportRun::printDiagnostics()
{
    const auto& items = m_diagnostics.items();
    for (; m_printed < items.size(); ++m_printed) {
        Diagnostic d = items[m_printed];
        // Faults found while compiling or filling name the object, and their
        // line and column (if any) count within its expression or script, as
        // the message says. The item's place in the file lets the author go
        // straight to it.
        if (d.file.isEmpty() && !m_report.fileName().isEmpty()) {
            d.file = QDir::toNativeSeparators(m_report.fileName());
            const ReportItem* item = namedItem(m_report, d.object);
            d.line = item ? item->sourcePosition().line : 0;
            d.column = item ? item->sourcePosition().column : 0;
        }
        const QString line = diagnosticLine(d);
        // The loader and the validator may both find the same fault.
        if (!m_printedLines.contains(line)) {
            m_printedLines.insert(line);
            printMessage(line);
        }
    }
}

int ReportRun::exitCode() const
{
    return exitCodeFor(m_diagnostics);
}

} // namespace sestava::cli
