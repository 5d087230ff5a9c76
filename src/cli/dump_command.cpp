// sestava dump: the prepared report as text (the dump golden tests compare).

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/report_run.h"
#include "cli/template_password.h"
#include "page/page_dump.h"
#include "page/prepared_report.h"

namespace sestava::cli {

using namespace Qt::StringLiterals;

int runDump(const QStringList& arguments)
{
    const CommandSpec spec{
        u"dump"_s, u"ŠABLONA [-p JMÉNO=HODNOTA]..."_s,
        u"Připraví sestavu a vypíše její strany jako text na standardní výstup: stranu,\n"
        "druh a polohu každého prvku (mm) a jeho text."_s,
        {parameterOption(), templatePasswordOption()}};
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    ReportRun run;
    if (const int code = run.load(command))
        return code;
    // Page by page from the file cache, as export does: memory stays bounded.
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    if (const int code = run.fill(prepared))
        return code;
    // Written in pieces of about a megabyte: one write a page would cost more than the dump.
    QByteArray pending;
    const auto write = [&pending](const QString& page) {
        pending += page.toUtf8();
        if (pending.size() < (1 << 20))
            return true;
        const bool written = writeStdout(pending);
        pending.clear();
        return written;
    };
    if (!page::dumpPreparedReport(prepared, write) || !writeStdout(pending)) {
        printError(u"Nelze psát na standardní výstup."_s);
        return ExitOutput;
    }
    return ExitOk;
}

} // namespace sestava::cli
