// sestava encrypt / decrypt: a template sealed with a password, or opened
// back into its plain bytes. The password comes from an environment variable.

#include "cli/command_spec.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/template_password.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "io/template_cipher.h"
#include "io/template_crypter.h"
#include "model/report.h"

#include <QDir>
#include <QFile>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

// Encrypt and decrypt share one syntax, so only the name and the summary vary. An option added
// here appears in both commands.
CommandSpec cryptSpec(const QString& name, const QString& summary)
{
    return {name, u"ŠABLONA -o VÝSTUP --template-password-variable PROMĚNNÁ"_s, summary,
            {{{u"o"_s, u"output"_s}, u"VÝSTUP"_s, u"Soubor, do něhož se šablona zapíše (celý, nebo vůbec)."_s},
             templatePasswordOption()}};
}

// The arguments both commands need; ExitOk or the usage error printed.
int requireOutputAndPassword(const ParsedCommand& command)
{
    // An empty value covers both a missing -o and -o with an empty string. There is no default
    // name here, unlike in export.
    if (command.value(u"output"_s).isEmpty())
        return usageError(command.commandName(), u"Chybí výstupní soubor (volba -o)."_s);
    const QString& variable = command.templatePasswordVariable();
    if (variable.isEmpty())
        return usageError(command.commandName(), u"Chybí heslo: uložte ho do proměnné prostředí (např. "
                                                 "SESTAVA_SABLONA_HESLO) a zadejte její název volbou "
                                                 "--template-password-variable."_s);
    // Checked before the template is read, so a mistyped variable name is reported without
    // touching a file. The value itself is not looked at here, only whether the variable exists.
    if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
        return usageError(command.commandName(), u"Proměnná prostředí %1 s heslem není nastavena."_s.arg(variable));
    return ExitOk;
}

// Returns nullopt once the open error has been printed, so the callers only return ExitTemplate
// and must not print a second message.
std::optional<QByteArray> readTemplate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(u"Šablonu „%1“ nelze otevřít: %2."_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

// The last step of both commands. `done` must hold one %1, which takes the output path; it is
// printed to stderr, and only after the write has succeeded.
int writeOutput(const ParsedCommand& command, const QByteArray& bytes, const QString& done)
{
    QString error;
    if (!io::writeTemplateFile(command.value(u"output"_s), bytes, &error)) {
        printError(error);
        return ExitOutput;
    }
    printMessage(done.arg(QDir::toNativeSeparators(command.value(u"output"_s))));
    return ExitOk;
}

void printAll(const Diagnostics& diagnostics, const QString& path)
{
    // Each diagnostic is copied, not referenced, because its file is replaced by the template path
    // in native form before printing. The caller's list stays as it was.
    for (Diagnostic d : diagnostics.items()) {
        d.file = QDir::toNativeSeparators(path);
        printMessage(d.toString());
    }
}

} // namespace

// Runs from the cheapest check to the dearest: options, password variable, reading, a trial load,
// and only then sealing and writing. An early return therefore leaves the output path untouched.
// Codes: 2 for wrong use or failed sealing, 3 for a template that cannot be opened or loaded, 5
// for a failed write.
int runEncrypt(const QStringList& arguments)
{
    const CommandSpec spec = cryptSpec(
        u"encrypt"_s,
        u"Zašifruje šablonu heslem (AES-256-GCM, klíč odvozený z hesla). Zašifrovanou šablonu otevře\n"
        "jen ten, kdo heslo zná: program se na ně zeptá, příkazy tohoto nástroje ho vezmou z proměnné\n"
        "prostředí, kterou jmenuje volba --template-password-variable (i při šifrování). Heslo se\n"
        "nikam neukládá; bez něj šablonu nikdo neobnoví, uschovejte si proto i nezašifrovanou kopii."_s);
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();
    if (const int code = requireOutputAndPassword(command))
        return code;

    const std::optional<QByteArray> plain = readTemplate(command.templatePath());
    if (!plain)
        return ExitTemplate;
    // A template that is already sealed is a wrong use of the command (code 2), not a faulty
    // template (code 3). The test must come before the trial load, which is meant for plain bytes.
    if (io::isEncryptedTemplate(*plain))
        return usageError(spec.name, u"Šablona „%1“ už je zašifrovaná."_s.arg(QDir::toNativeSeparators(command.templatePath())));
    // Only a template that loads is worth sealing: its faults are easier mended in the open.
    Report report;
    // The load serves only as a check: `report` is not used afterwards, and `loaded` is printed
    // only when the load fails.
    Diagnostics loaded;
    if (!io::loadReportFromData(report, *plain, QDir::toNativeSeparators(command.templatePath()), loaded)) {
        printAll(loaded, command.templatePath());
        printError(u"Šablona má chyby, nezašifrovala se. Opravte ji a zkuste to znovu."_s);
        return ExitTemplate;
    }

    // Fetched only now, after the template has passed, so that the password does not sit in this
    // function's memory during the load.
    QString password = qEnvironmentVariable(command.templatePasswordVariable().toLocal8Bit().constData());
    QString error;
    // Seals the bytes as read from the file, not a report written out again. That is what lets
    // decrypt give back the same file byte for byte, with its formatting.
    const std::optional<QByteArray> sealed = io::encryptTemplate(*plain, password, &error);
    // Overwritten before the result is examined, so the failure path and the success path both
    // leave with a blanked string.
    password.fill(QChar(0));
    if (!sealed) {
        printError(error);
        return ExitUsage;
    }
    return writeOutput(command, *sealed, u"Zašifrovaná šablona je v „%1“."_s);
}

// The mirror of runEncrypt without the trial load: the opened bytes are written as they are,
// whether or not they form a valid report. Codes: 2 for wrong use, 3 when the template cannot be
// read or opened, 5 for a failed write.
int runDecrypt(const QStringList& arguments)
{
    const CommandSpec spec = cryptSpec(
        u"decrypt"_s, u"Dešifruje šablonu zašifrovanou příkazem encrypt (nebo v návrháři) zpět na obyčejnou\n"
                      "šablonu, bajt po bajtu stejnou jako před zašifrováním."_s);
    const ParsedCommand command(spec, arguments);
    if (command.outcome() != ParsedCommand::Outcome::Run)
        return command.exitCode();
    if (const int code = requireOutputAndPassword(command))
        return code;

    const std::optional<QByteArray> sealed = readTemplate(command.templatePath());
    if (!sealed)
        return ExitTemplate;
    if (!io::isEncryptedTemplate(*sealed))
        return usageError(spec.name, u"Šablona „%1“ není zašifrovaná."_s.arg(QDir::toNativeSeparators(command.templatePath())));
    // Here the crypter gets an object that supplies the password, not the password string as in
    // runEncrypt. It is declared before the crypter and so is destroyed after it.
    EnvironmentTemplatePassword password(command.templatePasswordVariable());
    io::TemplateCrypter crypter(password);
    Diagnostics opened;
    // On failure the reasons are in `opened`, not in an error string, hence printAll below.
    const std::optional<QByteArray> plain = crypter.open(*sealed, command.templatePath(), opened);
    if (!plain) {
        printAll(opened, command.templatePath());
        return ExitTemplate;
    }
    return writeOutput(command, *plain, u"Dešifrovaná šablona je v „%1“."_s);
}

} // namespace sestava::cli
