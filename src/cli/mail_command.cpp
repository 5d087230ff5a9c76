// sestava mail: the finished report attached in any export format and sent
// over SMTP. The password comes from an environment variable whose name is
// given, never from the command line, which other users can see.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/export_formats.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report_run.h"
#include "cli/template_password.h"
#include "data/data_environment.h"
#include "export/mail/report_mail.h"
#include "page/prepared_report.h"

#include <QFileInfo>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// The later lines of the syntax are indented by hand to continue under the first. As in export,
// formatHelp adds the format list or the settings of the chosen format.
CommandSpec mailSpec()
{
    return {u"mail"_s,
            u"ŠABLONA --to ADRESA --from ADRESA [--cc ADRESA] [-f FORMÁT] [--subject TEXT] [--body TEXT]\n"
            "                      [--server SERVER] [--port N] [--user JMÉNO] [--password-variable PROMĚNNÁ]\n"
            "                      [--option JMÉNO=HODNOTA]... [-p JMÉNO=HODNOTA]..."_s,
            u"Připraví sestavu ze šablony a jejích dat a pošle ji e-mailem jako přílohu ve zvoleném\n"
            "formátu (výchozí PDF). Spojení se šifruje (STARTTLS), kdykoli to server nabízí; s heslem\n"
            "se bez šifrování nepošle nic. Certifikát serveru se vždy ověřuje proti certifikačním\n"
            "autoritám systému.\n"
            "\n"
            "Heslo se na příkazové řádce nezadává (vidí ji i ostatní uživatelé): volba\n"
            "--password-variable jmenuje proměnnou prostředí, z níž se vezme; její název musí\n"
            "začínat SESTAVA_, např. SESTAVA_SMTP_HESLO."_s,
            {{{u"to"_s}, u"ADRESA"_s, u"Příjemce; víc adres oddělte čárkou, nebo volbu opakujte."_s},
             {{u"cc"_s}, u"ADRESA"_s, u"Příjemce kopie; lze opakovat."_s},
             {{u"from"_s}, u"ADRESA"_s, u"Odesílatel, např. „Jana Nová <jana@firma.cz>“."_s},
             {{u"subject"_s}, u"TEXT"_s, u"Předmět; výchozí je název sestavy."_s},
             {{u"body"_s}, u"TEXT"_s, u"Text zprávy."_s},
             {{u"f"_s, u"format"_s}, u"FORMÁT"_s, u"Formát přílohy (seznam níže); výchozí pdf."_s},
             {{u"option"_s}, u"JMÉNO=HODNOTA"_s, u"Nastavení formátu přílohy. Lze opakovat."_s},
             {{u"data-only"_s}, {}, u"Jen datové pruhy s jejich hlavičkami a patičkami."_s},
             {{u"server"_s}, u"SERVER"_s, u"Poštovní server (SMTP); výchozí localhost."_s},
             {{u"port"_s}, u"N"_s, u"Port serveru; výchozí 25."_s},
             {{u"timeout"_s}, u"S"_s, u"Kolik sekund smí server mlčet; výchozí 60."_s},
             {{u"user"_s}, u"JMÉNO"_s, u"Uživatel pro přihlášení k serveru."_s},
             {{u"password-variable"_s}, u"PROMĚNNÁ"_s, u"Proměnná prostředí s heslem (SESTAVA_…)."_s},
             {{u"confirm-reading"_s}, {}, u"Požádá příjemce o potvrzení přečtení."_s},
             parameterOption(), templatePasswordOption()},
            formatHelp};
}

// Options that must be a whole number in a range; false after a usage error.
bool numberOption(const ParsedCommand& command, const QString& name, int low, int high, int* value)
{
    // An option that was not given leaves *value alone, so the default is whatever the caller had
    // stored there.
    if (!command.isSet(name))
        return true;
    bool ok = false;
    const int number = command.value(name).toInt(&ok);
    // toInt clears `ok` for text such as "25x" or an empty value. The bounds are inclusive: with 1
    // to 65535, port 65535 passes and 70000 is refused.
    if (!ok || number < low || number > high) {
        // The user's text is put in last: chained arg calls search the result again, so a %2 typed
        // by the user would otherwise be replaced by a bound.
        usageError(u"mail"_s, u"Volba --%1 chce celé číslo %2 až %3, ne „%4“."_s.arg(name).arg(low).arg(high).arg(
                                  command.value(name)));
        return false;
    }
    *value = number;
    return true;
}

// The account from the options; false after a usage error.
bool account(const ParsedCommand& command, exporting::SmtpAccount* account)
{
    account->server = command.isSet(u"server"_s) ? command.value(u"server"_s) : u"localhost"_s;
    account->user = command.value(u"user"_s);
    // numberOption has already printed the error, and || stops at the first bad number, so the
    // user sees one message.
    if (!numberOption(command, u"port"_s, 1, 65535, &account->port)
        || !numberOption(command, u"timeout"_s, 1, 3600, &account->timeoutSeconds))
        return false;
    // Without a password variable the account is complete and its password is left as it was; a
    // user name alone is accepted.
    if (!command.isSet(u"password-variable"_s))
        return true;
    const QString variable = command.value(u"password-variable"_s);
    // The checks run from the options to the environment: a user must be given, then the name must
    // be allowed, and only then is the variable looked up. A name without the required prefix is
    // therefore never read.
    if (account->user.isEmpty()) {
        usageError(u"mail"_s, u"Heslo bez uživatele nelze použít: zadejte --user."_s);
        return false;
    }
    if (!data::isAllowedPasswordVariable(variable)) {
        usageError(u"mail"_s, u"Proměnná s heslem „%1“ musí začínat %2 (např. %2SMTP_HESLO)."_s.arg(
                                  variable, QLatin1String(data::passwordVariablePrefix)));
        return false;
    }
    // Kept in a variable because constData points into it: both calls below use the pointer, and a
    // temporary would be gone after the first statement.
    const QByteArray name = variable.toLocal8Bit();
    if (!qEnvironmentVariableIsSet(name.constData())) {
        usageError(u"mail"_s, u"Proměnná prostředí %1 s heslem není nastavená."_s.arg(variable));
        return false;
    }
    account->password = qEnvironmentVariable(name.constData());
    return true;
}

// Copies the options without judging them; runMail checks the result. The subject may still be
// empty here, because its default depends on the filled report.
exporting::MailMessage message(const ParsedCommand& command)
{
    exporting::MailMessage m;
    m.from = command.value(u"from"_s);
    m.to = command.values(u"to"_s).join(u", "_s);
    m.cc = command.values(u"cc"_s).join(u", "_s);
    m.subject = command.value(u"subject"_s);
    m.body = command.value(u"body"_s);
    m.confirmReading = command.isSet(u"confirm-reading"_s);
    return m;
}

QString progressText(exporting::MailStage stage, qint64 done, qint64 total)
{
    // The meaning of the numbers depends on the stage: here they are pages, in the other stage
    // amounts that are shown only as a percentage.
    if (stage == exporting::MailStage::Exporting)
        return u"Příprava přílohy: strana %1 z %2"_s.arg(done).arg(total);
    // Whole percent, rounded down: 1 of 3 gives 33. A total of zero shows 0 and avoids a division
    // by zero.
    return u"Odesílání: %1 %"_s.arg(total > 0 ? done * 100 / total : 0);
}

} // namespace

// Format, account and addresses are all checked before the template is loaded, so a typing error
// does not cost a fill. The report is then filled into the file cache and handed to mailReport,
// which makes the attachment and sends it.
int runMail(const QStringList& arguments)
{
    const CommandSpec spec = mailSpec();
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();

    exporting::ExportOptions options;
    const exporting::Exporter* format = chosenFormat(spec.name, command.value(u"format"_s),
                                                     command.values(u"option"_s), &options);
    if (!format)
        return ExitUsage;
    exporting::SmtpAccount smtp;
    if (!account(command, &smtp))
        return ExitUsage;
    // Not const: the default subject is added after the fill.
    exporting::MailMessage mail = message(command);
    exporting::MailEnvelope envelope;
    QString error;
    // Tested apart from checkMessage so that the message can name the missing option. An empty
    // --from counts as given and goes on to checkMessage.
    if (!command.isSet(u"from"_s))
        return usageError(spec.name, u"Chybí odesílatel: zadejte --from ADRESA."_s);
    if (!exporting::checkMessage(mail, &envelope, &error))
        return usageError(spec.name, error);

    ReportRun run;
    if (const int code = run.load(command))
        return code;
    page::PreparedReport prepared(page::PageStore::Mode::FileCache);
    if (const int code = run.fill(prepared))
        return code;

    const QString name = QFileInfo(command.templatePath()).completeBaseName();
    // isSet, not isEmpty: an explicit --subject "" stays empty. Otherwise the report's title is
    // used, or the template's name when it has none, so an untitled faktura.sestava is sent as
    // "faktura". The title is read from the prepared report, hence the place after the fill.
    if (!command.isSet(u"subject"_s))
        mail.subject = prepared.info().title.isEmpty() ? name : prepared.info().title;
    ProgressLine progress;
    // The callback serves both stages, the export of the attachment and the sending, and returns
    // false after a signal to stop either. It uses `progress` by reference, so that must live
    // until mailReport returns.
    const exporting::ReportMail job{prepared, *format, options, command.isSet(u"data-only"_s), name, mail, smtp,
                                    [&](exporting::MailStage stage, qint64 done, qint64 total) {
                                        progress.show(progressText(stage, done, total));
                                        return !interruptRequested();
                                    }};
    const bool sent = exporting::mailReport(job, &error);
    // Cleared before any of the messages below is printed, so that none of them runs into the
    // remains of the progress text.
    progress.clear();
    if (interruptRequested()) {
        printError(u"Přerušeno, nic se neodeslalo."_s);
        return ExitInterrupted;
    }
    if (!sent) {
        printError(error);
        // A mail that could not be made or sent counts as an output failure (5), just like a file
        // that could not be written.
        return ExitOutput;
    }
    return ExitOk;
}

} // namespace sestava::cli
