// sestava check: loads and checks a template and compiles every expression,
// listing every fault found, without reading data or writing anything.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/report_run.h"
#include "cli/template_password.h"

namespace sestava::cli {

using namespace Qt::StringLiterals;

int runCheck(const QStringList& arguments)
{
    const CommandSpec spec{
        u"check"_s, u"ŠABLONA [-p JMÉNO=HODNOTA]..."_s,
        u"Načte šablonu, zkontroluje její stavbu a přeloží všechny výrazy a skript. Vypíše\n"
        "všechny nálezy (chyby i varování); skončí kódem 0, když žádná chyba není."_s,
        {parameterOption(), templatePasswordOption()}};
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    ReportRun run;
    if (const int code = run.check(command))
        return code;
    printMessage(u"Šablona „"_s + command.templatePath() + u"“ je v pořádku."_s);
    return ExitOk;
}

} // namespace sestava::cli
