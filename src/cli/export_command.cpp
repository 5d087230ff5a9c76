// sestava export: the finished report into a file (PDF), written whole or not at all.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report_run.h"
#include "cli/run_clock.h"
#include "export/pdf/pdf_writer.h"
#include "output/output_file.h"
#include "page/prepared_report.h"
#include "run/report_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

CommandSpec exportSpec()
{
    return {u"export"_s,
            u"ŠABLONA [-f pdf] [-o VÝSTUP] [-p JMÉNO=HODNOTA]... [--stats]"_s,
            u"Připraví sestavu ze šablony a jejích dat a uloží ji do souboru. Soubor se zapíše\n"
            "celý, nebo vůbec: po chybě nezůstane nic napůl zapsaného. Do zařízení nebo roury\n"
            "(FIFO) se zapíše přímo; šablonu ani soubory, ze kterých sestava čte, nepřepíše."_s,
            {{{u"f"_s, u"format"_s}, u"FORMÁT"_s, u"Formát výstupu; zatím jen pdf (výchozí)."_s},
             {{u"o"_s, u"output"_s}, u"VÝSTUP"_s,
              u"Výstupní soubor; „-“ zapíše na standardní výstup. Výchozí: název šablony s příponou "
              ".pdf v aktuální složce."_s},
             parameterOption(),
             {{u"stats"_s}, {}, u"Vypíše na chybový výstup, kdy byla hotová první strana, celá sestava a soubor "
              "(ms od spuštění), a počet stran."_s}}};
}

QString defaultOutput(const QString& templatePath)
{
    return QDir::current().filePath(QFileInfo(templatePath).completeBaseName() + u".pdf"_s);
}

// Milliseconds since the process started.
struct Timings {
    double firstPageMs = -1;
    double filledMs = 0;
    double writtenMs = 0;
};

// Writes the PDF to `device` and returns the exit code; a failure or an
// interrupt is printed. `output` (may be null) tells why a write failed.
int writeReport(const page::PreparedReport& prepared, QIODevice& device, const QString& shownName,
                const output::OutputFile* output = nullptr)
{
    ProgressLine progress;
    QString error;
    const bool written = writePdf(prepared, device, PdfOptions{}, &error, [&](int page, int total) {
        progress.show(u"Zápis PDF: strana %1 z %2"_s.arg(page).arg(total));
        return !interruptRequested();
    });
    progress.clear();
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neuložilo."_s);
        return ExitInterrupted;
    }
    if (!written) {
        const QString why = output && !output->writeError().isEmpty() ? output->writeError() : error;
        printError(u"Nelze zapsat „"_s + shownName + u"“: "_s + why);
        return ExitOutput;
    }
    return ExitOk;
}

int writeToStdout(const page::PreparedReport& prepared)
{
    QFile out;
    if (!openStdout(out)) {
        printError(u"Nelze psát na standardní výstup."_s);
        return ExitOutput;
    }
    return writeReport(prepared, out, u"standardní výstup"_s);
}

int writeToFile(const page::PreparedReport& prepared, output::OutputFile& out, const QString& path)
{
    // On any failure the output's destructor drops the unfinished file.
    if (const int code = writeReport(prepared, out.device(), QDir::toNativeSeparators(path), &out))
        return code;
    QString error;
    if (!out.commit(&error)) {
        printError(u"Soubor „"_s + QDir::toNativeSeparators(path) + u"“ se nepodařilo dokončit: "_s + error);
        return ExitOutput;
    }
    return ExitOk;
}

void printStats(const Timings& t, int pages)
{
    const auto ms = [](double v) { return QString::number(v, 'f', 1); };
    printMessage(u"první strana: "_s + (t.firstPageMs < 0 ? u"–"_s : ms(t.firstPageMs) + u" ms"_s));
    printMessage(u"připraveno: "_s + ms(t.filledMs) + u" ms"_s);
    printMessage(u"zapsáno: "_s + ms(t.writtenMs) + u" ms"_s);
    printMessage(u"stran: "_s + QString::number(pages));
}

} // namespace

int runExport(const QStringList& arguments)
{
    const CommandSpec spec = exportSpec();
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    const QString format = command.isSet(u"format"_s) ? command.value(u"format"_s).toLower() : u"pdf"_s;
    if (format != u"pdf")
        return usageError(spec.name, u"Neznámý formát „"_s + format + u"“; umím jen pdf."_s);
    const QString output = command.isSet(u"output"_s) ? command.value(u"output"_s)
                                                      : defaultOutput(command.templatePath());
    if (output.isEmpty())
        return usageError(spec.name, u"Volba -o chce název souboru, nebo „-“ pro standardní výstup."_s);
    if (output == u"-" && stdoutIsTerminal())
        return usageError(spec.name, u"PDF nelze vypsat na terminál: přesměrujte výstup (> soubor.pdf), "
                                     "nebo zadejte soubor volbou -o."_s);

    ReportRun run;
    if (const int code = run.load(command.templatePath(), command.parameters()))
        return code;
    // Opened before the fill: a wrong output should not cost a long fill.
    output::OutputFile file(output);
    if (output != u"-") {
        QStringList values;
        for (const auto& [name, value] : command.parameters())
            values << value;
        QString error;
        if (!file.open(run::filesReportReads(run.report(), command.templatePath(), values), &error,
                       &interruptRequested())) {
            if (file.refusedAsInput())
                return usageError(spec.name, error);
            if (interruptRequested()) {
                printError(u"Přerušeno, nic se neuložilo. "_s + error);
                return ExitInterrupted;
            }
            printError(u"Nelze vytvořit soubor „"_s + QDir::toNativeSeparators(output) + u"“: "_s + error);
            return ExitOutput;
        }
    }
    // The file cache keeps memory bounded however long the report is.
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    Timings timings;
    if (const int code = run.fill(prepared, &timings.firstPageMs))
        return code;
    timings.filledMs = runClockMs();

    const int code = output == u"-" ? writeToStdout(prepared) : writeToFile(prepared, file, output);
    timings.writtenMs = runClockMs();
    if (code == ExitOk && command.isSet(u"stats"_s))
        printStats(timings, prepared.totalPages());
    return code;
}

} // namespace sestava::cli
