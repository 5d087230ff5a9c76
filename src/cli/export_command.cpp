// sestava export: the finished report into a file of any registered format,
// written whole or not at all.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/export_formats.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report_run.h"
#include "cli/template_password.h"
#include "cli/run_clock.h"
#include "export/core/export_sink.h"
#include "page/prepared_report.h"
#include "run/report_files.h"

#include <QDir>
#include <QFileInfo>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// The last member is a function, not a text: formatHelp takes the parser, so the help can list all
// formats or just the settings of the one given by -f.
CommandSpec exportSpec()
{
    return {u"export"_s,
            u"ŠABLONA [-f FORMÁT] [-o VÝSTUP] [--option JMÉNO=HODNOTA]... [-p JMÉNO=HODNOTA]... [--data-only] "
            "[--stats]"_s,
            u"Připraví sestavu ze šablony a jejích dat a uloží ji do souboru. Soubor se zapíše\n"
            "celý, nebo vůbec: po chybě nezůstane nic napůl zapsaného. Do zařízení nebo roury\n"
            "(FIFO) se zapíše přímo; šablonu ani soubory, ze kterých sestava čte, nepřepíše."_s,
            {{{u"f"_s, u"format"_s}, u"FORMÁT"_s, u"Formát výstupu (seznam níže); výchozí pdf."_s},
             {{u"o"_s, u"output"_s}, u"VÝSTUP"_s,
              u"Výstupní soubor; „-“ zapíše na standardní výstup. Výchozí: název šablony s příponou "
              "formátu v aktuální složce."_s},
             {{u"option"_s}, u"JMÉNO=HODNOTA"_s, u"Nastavení formátu. Lze opakovat."_s},
             {{u"data-only"_s}, {}, u"Jen datové pruhy s jejich hlavičkami a patičkami."_s},
             parameterOption(), templatePasswordOption(),
             {{u"stats"_s}, {}, u"Vypíše na chybový výstup, kdy byla hotová první strana, celá sestava a soubor "
              "(ms od spuštění), a počet stran."_s}},
            formatHelp};
}

QString defaultOutput(const QString& templatePath, const exporting::Exporter& exporter)
{
    // completeBaseName cuts only the last suffix: faktura.v2.sestava exported as pdf gives
    // faktura.v2.pdf. The folder is the current one, not the template's.
    return QDir::current().filePath(QFileInfo(templatePath).completeBaseName() + u'.' + exporter.suffix());
}

// Milliseconds since the process started.
struct Timings {
    // Negative means that no first page was timed; printStats then shows a dash instead of a
    // number.
    double firstPageMs = -1;
    double filledMs = 0;
    double writtenMs = 0;
};

// Writes the export through `sink` and returns the exit code; a failure or
// an interrupt is printed. On any failure the sink drops every file.
int writeReport(const exporting::Exporter& exporter, const exporting::ExportJob& job, const QString& output,
                exporting::ExportSink& sink, ProgressLine& progress)
{
    // Decides only the wording of a failure below: with files the message names the output,
    // otherwise the reason stands alone.
    const bool toFile = exporter.writesFiles(job.options);
    const QString shownName = output == u"-" ? u"standardní výstup"_s : QDir::toNativeSeparators(output);
    QString error;
    const bool written = exporter.write(job, output, sink, &error);
    progress.clear();
    // Must come before the test of `written`: the progress callback stops the writer by returning
    // false, and that stop would otherwise be reported as an output error (5) instead of 130. An
    // interrupt that comes after a successful write also ends here, before the commit.
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neuložilo."_s);
        return ExitInterrupted;
    }
    if (!written) {
        // The sink refused the path because it belongs to the report's own inputs. That is a
        // mistake in the arguments, so it gives code 2 and not 5.
        if (sink.refusedAsInput())
            return usageError(u"export"_s, error);
        // The sink's own error wins when it has one, since it tells why the writing failed; the
        // exporter's text is the fallback.
        const QString why = sink.writeError().isEmpty() ? error : sink.writeError();
        printError(toFile ? u"Nelze zapsat „"_s + shownName + u"“: "_s + why : why);
        return ExitOutput;
    }
    // Nothing counts as saved before this call, so each return above it leaves the export
    // uncommitted. The commit can fail too, and then gives code 5.
    if (!sink.commit(&error)) {
        printError(error);
        return ExitOutput;
    }
    return ExitOk;
}

void printStats(const Timings& t, int pages)
{
    // One decimal in fixed notation: 1234.56 is shown as 1234.6, never with an exponent.
    const auto ms = [](double v) { return QString::number(v, 'f', 1); };
    printMessage(u"první strana: "_s + (t.firstPageMs < 0 ? u"–"_s : ms(t.firstPageMs) + u" ms"_s));
    printMessage(u"připraveno: "_s + ms(t.filledMs) + u" ms"_s);
    printMessage(u"zapsáno: "_s + ms(t.writtenMs) + u" ms"_s);
    printMessage(u"stran: "_s + QString::number(pages));
}

} // namespace

// The order is chosen by cost: options and output name first, then the load, then reserving the
// output, and only then the fill and the write. A new check of the arguments belongs before the
// load.
int runExport(const QStringList& arguments)
{
    const CommandSpec spec = exportSpec();
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    exporting::ExportOptions options;
    const exporting::Exporter* exporter = chosenFormat(spec.name, command.value(u"format"_s),
                                                       command.values(u"option"_s), &options);
    if (!exporter)
        return ExitUsage;
    QString error;

    // isSet tells a missing -o, which gets the default name, from an empty one, which is refused
    // just below.
    const QString output = command.isSet(u"output"_s) ? command.value(u"output"_s)
                                                      : defaultOutput(command.templatePath(), *exporter);
    if (output.isEmpty())
        return usageError(spec.name, u"Volba -o chce název souboru, nebo „-“ pro standardní výstup."_s);
    // Standard output is a single stream, so a format that makes several files with these options
    // cannot go there. The answer depends on the resolved options, so chosenFormat must have run
    // before.
    if (output == u"-" && !exporter->writesOneStream(options))
        return usageError(spec.name, u"Formát %1 s těmito nastaveními zapisuje víc souborů; zadejte soubor "
                                     "volbou -o."_s.arg(exporter->id()));
    if (output == u"-" && stdoutIsTerminal())
        return usageError(spec.name, u"Soubor %1 nelze vypsat na terminál: přesměrujte výstup (> soubor.%2), "
                                     "nebo zadejte soubor volbou -o."_s.arg(exporter->id().toUpper(),
                                                                           exporter->suffix()));

    ReportRun run;
    if (const int code = run.load(command))
        return code;
    // Only the values are collected, without the parameter names. Together with the report and the
    // template path they tell filesReportReads which files the output must not replace.
    QStringList values;
    for (const auto& [name, value] : command.parameters())
        values << value;
    // Created after the load, because the list of input files comes from the loaded report. It
    // gets the address of the interrupt flag, which is a global and outlives it.
    exporting::ExportSink sink(run::filesReportReads(run.report(), command.templatePath(), values),
                               &interruptRequested());
    if (output == u"-") {
        // A format that makes a file per page is not reserved in the branch below: it writes names
        // such as výstup.1.přípona, not the output name itself.
        sink.useStandardOutput();
    } else if (!exporter->filePerPage(options) && exporter->writesFiles(options)) {
        // Opened before the fill: a wrong output should not cost a long fill.
        if (!sink.reserve(output, &error)) {
            if (sink.refusedAsInput())
                return usageError(spec.name, error);
            // The signal may arrive while reserve is still at work. Its failure then counts as an
            // interruption (130), not as an output error (5).
            if (interruptRequested()) {
                printError(u"Přerušeno, nic se neuložilo. "_s + error);
                return ExitInterrupted;
            }
            printError(error);
            return ExitOutput;
        }
    }
    // The file cache keeps memory bounded however long the report is.
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    Timings timings;
    // The fill stores the time of the first page through the pointer. On an error code the
    // function returns before anything is written, and no statistics are printed.
    if (const int code = run.fill(prepared, &timings.firstPageMs))
        return code;
    timings.filledMs = runClockMs();

    ProgressLine progress;
    // The callback reports each page and returns false once a signal has come, which asks the
    // exporter to stop. It captures locals by reference, so the job must not outlive this
    // function.
    exporting::ExportJob job{prepared, options, command.isSet(u"data-only"_s),
                             [&](int page, int total) {
                                 progress.show(u"Zápis %1: strana %2 z %3"_s.arg(exporter->id().toUpper())
                                                   .arg(page)
                                                   .arg(total));
                                 return !interruptRequested();
                             }};
    const int code = writeReport(*exporter, job, output, sink, progress);
    // Taken after writeReport, so the figure includes the commit. All three times count from the
    // start of the process: the writing alone took writtenMs minus filledMs.
    timings.writtenMs = runClockMs();
    if (code == ExitOk && command.isSet(u"stats"_s))
        printStats(timings, prepared.totalPages());
    return code;
}

} // namespace sestava::cli
