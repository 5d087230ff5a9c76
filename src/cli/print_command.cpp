// sestava print: the finished report on a printer, or into a PDF file the
// way a printer would get it. The template's print options are the
// defaults; the command line wins.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/print_target.h"
#include "cli/progress_line.h"
#include "cli/report_run.h"
#include "cli/template_password.h"
#include "export/print/print_pages.h"
#include "page/prepared_report.h"
#include "run/report_files.h"

#include <optional>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// More copies than anyone prints from one run is a typo; the sheet order
// would not even fit in memory for long reports.
constexpr int maxCopies = 999;

// The option names here must match the strings that runPrint() and chosenPages() ask for with
// isSet() and value(). An empty value name, as for collate, makes a plain switch. The limit 999 is
// written out in the help text, so a change of maxCopies has to be repeated there.
CommandSpec printSpec()
{
    return {u"print"_s,
            u"ŠABLONA [--printer TISKÁRNA] [--copies N] [--pages ROZSAH] [--collate | --no-collate]\n"
            "                       [-p JMÉNO=HODNOTA]..."_s,
            u"Připraví sestavu ze šablony a jejích dat a vytiskne ji. Tiskárnu, počet kopií, řazení\n"
            "kopií a rozsah stran bere ze šablony; volby zadané zde mají přednost.\n"
            "\n"
            "Tisk do souboru: --printer vystup.pdf uloží vytištěné listy do PDF místo tiskárny\n"
            "(hodí se bez tiskárny nebo pro kontrolu, co by tiskárna dostala). Soubor se zapíše\n"
            "celý, nebo vůbec."_s,
            {{{u"printer"_s}, u"TISKÁRNA"_s,
              u"Název tiskárny (fronty CUPS), nebo soubor s příponou .pdf pro tisk do souboru. Výchozí: "
              "tiskárna ze šablony, jinak výchozí tiskárna systému."_s},
             {{u"copies"_s}, u"N"_s, u"Počet kopií, 1 až 999."_s},
             {{u"pages"_s}, u"ROZSAH"_s,
              u"Vytiskne jen tyto strany, např. 1,3,5-7; „5-“ tiskne od strany 5 do konce."_s},
             {{u"collate"_s}, {}, u"Kopie tiskne celé po sobě (1, 2, 3, 1, 2, 3)."_s},
             {{u"no-collate"_s}, {}, u"Každou stranu tiskne ve všech kopiích po sobě (1, 1, 2, 2, 3, 3)."_s},
             parameterOption(), templatePasswordOption()}};
}

// Text that is not a whole number, or too big for an int, fails in toInt(); "0" and "1000" parse
// but fall to the range test. The caller words the message, so nothing is printed here.
std::optional<int> copiesFromOption(const QString& text)
{
    bool ok = false;
    const int copies = text.toInt(&ok);
    if (!ok || copies < 1 || copies > maxCopies)
        return std::nullopt;
    return copies;
}

// The pages to print (0-based), from --pages or else the template's range.
// Prints the reason and gives the exit code when the range does not fit the
// report.
std::optional<std::vector<int>> chosenPages(const ParsedCommand& command, const QString& commandName,
                                            const Report& report, int pageCount, int* exitCode)
{
    // exitCode is written only on failure, so the caller sets it beforehand and reads it when
    // nullopt comes back. A bad --pages is a usage error; the same fault in the template's range
    // gives ExitTemplate, because the command line was right.
    QString error;
    if (command.isSet(u"pages"_s)) {
        auto pages = print::parsePageRange(command.value(u"pages"_s), pageCount, &error);
        if (!pages)
            *exitCode = usageError(commandName, error);
        return pages;
    }
    auto pages = print::parsePageRange(report.printPageRange, pageCount, &error);
    if (!pages) {
        printError(u"Rozsah stran ze šablony (printPageRange) „"_s + report.printPageRange + u"“ nelze použít: "_s
                   + error + u" Opravte šablonu, nebo zadejte rozsah volbou --pages."_s);
        *exitCode = ExitTemplate;
    }
    return pages;
}

// Needs a target whose open() succeeded. The callback does two jobs: it redraws the status line
// and tells printPages() through its result whether to go on, so Ctrl+C takes effect between
// progress calls.
int printSheets(PrintTarget& target, page::PreparedReport& prepared, const print::PrintJob& job)
{
    ProgressLine progress;
    QString error;
    const bool printed = print::printPages(target.printer(), prepared, job,
                                           [&](int done, int total) {
                                               progress.show(u"Tisk: list %1 z %2"_s.arg(done).arg(total));
                                               return !interruptRequested();
                                           },
                                           &error);
    progress.clear();
    // Tested before `printed`, so an interrupt wins over whatever printPages() returned: a stopped
    // job is not reported as a printer fault, and finish() is not reached, which leaves a PDF
    // target uncommitted.
    if (interruptRequested()) {
        printError(u"Přerušeno, tisk byl zrušen."_s);
        return ExitInterrupted;
    }
    if (!printed) {
        printError(u"Tisk se nezdařil ("_s + target.shownName() + u"): "_s + error);
        return ExitOutput;
    }
    return target.finish();
}

} // namespace

// The stages run from cheap to costly: options, template, printer, data, page range, sheets. A
// stage that fails has printed its reason, and its exit code ends the command. The `if (const int
// code = ...)` form relies on ExitOk being zero.
int runPrint(const QStringList& arguments)
{
    const CommandSpec spec = printSpec();
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    // Stays empty when --copies is absent, which later lets the template decide. A valid --copies
    // also skips the check of printCopies, so a template asking for 5000 copies can still be
    // printed with --copies 2.
    std::optional<int> copies;
    if (command.isSet(u"copies"_s)) {
        copies = copiesFromOption(command.value(u"copies"_s));
        if (!copies)
            return usageError(spec.name, u"Volba --copies chce celé číslo od 1 do %1, ne „%2“."_s.arg(maxCopies).arg(
                                             command.value(u"copies"_s)));
    }
    if (command.isSet(u"collate"_s) && command.isSet(u"no-collate"_s))
        return usageError(spec.name, u"Volby --collate a --no-collate se vylučují; zadejte jen jednu."_s);
    // PrintTarget::open() reads an empty name as "not given", so without this test an empty
    // --printer would quietly print on the template's or the default printer.
    if (command.isSet(u"printer"_s) && command.value(u"printer"_s).isEmpty())
        return usageError(spec.name, u"Volba --printer chce název tiskárny, nebo soubor .pdf."_s);

    ReportRun run;
    if (const int code = run.load(command))
        return code;
    const Report& report = run.report();
    if (!copies) {
        if (report.printCopies < 1 || report.printCopies > maxCopies) {
            printError(u"Šablona žádá %1 kopií (printCopies), lze 1 až %2. Opravte šablonu, nebo zadejte počet "
                       "volbou --copies."_s.arg(report.printCopies).arg(maxCopies));
            return ExitTemplate;
        }
        copies = report.printCopies;
    }
    // With neither switch the template decides; with --no-collate the result is false even if
    // printCollate is true. Both switches together were refused above, so their order here does
    // not matter.
    const bool collate = command.isSet(u"collate"_s) || (!command.isSet(u"no-collate"_s) && report.printCollate);

    // The printer is settled before the data is read: a wrong name should
    // not cost a long fill.
    PrintTarget target;
    // The -p values go into the search for files the report reads, along with the template path,
    // so that a PDF target which is one of those files is refused before anything is written.
    QStringList values;
    for (const auto& [name, value] : command.parameters())
        values << value;
    if (const int code = target.open(command.value(u"printer"_s), report.printerName,
                                     run::filesReportReads(report, command.templatePath(), values)))
        return code;

    // Pages go to a file cache instead of staying in memory; run.fill() also checks that they
    // reached it.
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    if (const int code = run.fill(prepared))
        return code;
    int code = ExitOk;
    // The range can be resolved only now, because an open end needs the real page count: "5-" in a
    // report of 7 pages gives the 0-based pages 4, 5 and 6.
    const auto pages = chosenPages(command, spec.name, report, prepared.pages().count(), &code);
    if (!pages)
        return code;

    // `copies` has a value on every path to this point, from the option or from the template.
    const print::PrintJob job{print::printJobName(report.name(), command.templatePath()), *pages, *copies, collate};
    return printSheets(target, prepared, job);
}

} // namespace sestava::cli
