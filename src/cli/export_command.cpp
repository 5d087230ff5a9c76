// sestava export: the finished report into a file (PDF), written atomically.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report_run.h"
#include "cli/run_clock.h"
#include "export/pdf/pdf_writer.h"
#include "page/prepared_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

CommandSpec exportSpec()
{
    return {u"export"_s,
            u"ŠABLONA [-f pdf] [-o VÝSTUP] [-p JMÉNO=HODNOTA]... [--stats]"_s,
            u"Připraví sestavu ze šablony a jejích dat a uloží ji do souboru. Soubor se zapíše\n"
            "celý, nebo vůbec: po chybě nezůstane nic napůl zapsaného."_s,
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
// interrupt is printed.
int writeReport(const page::PreparedReport& prepared, QIODevice& device, const QString& shownName)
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
        printError(u"Nelze zapsat „"_s + shownName + u"“: "_s + error);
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

int writeToFile(const page::PreparedReport& prepared, const QString& path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        printError(u"Nelze vytvořit soubor „"_s + QDir::toNativeSeparators(path) + u"“ ("_s + out.errorString()
                   + u"). Zkontrolujte, že složka existuje a lze do ní zapisovat."_s);
        return ExitOutput;
    }
    if (const int code = writeReport(prepared, out, QDir::toNativeSeparators(path)))
        return code; // QSaveFile drops the temporary file
    if (!out.commit()) {
        printError(u"Soubor „"_s + QDir::toNativeSeparators(path) + u"“ se nepodařilo dokončit ("_s + out.errorString()
                   + u"). Zkontrolujte volné místo na disku."_s);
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
    if (output != u"-" && QFileInfo(output).absoluteFilePath() == QFileInfo(command.templatePath()).absoluteFilePath())
        return usageError(spec.name, u"Výstup „"_s + output + u"“ je sama šablona; zvolte jiný soubor."_s);

    ReportRun run;
    if (const int code = run.load(command.templatePath(), command.parameters()))
        return code;
    // The file cache keeps memory bounded however long the report is.
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    Timings timings;
    if (const int code = run.fill(prepared, &timings.firstPageMs))
        return code;
    timings.filledMs = runClockMs();

    const int code = output == u"-" ? writeToStdout(prepared) : writeToFile(prepared, output);
    timings.writtenMs = runClockMs();
    if (code == ExitOk && command.isSet(u"stats"_s))
        printStats(timings, prepared.totalPages());
    return code;
}

} // namespace sestava::cli
