/*
 * Gets the password of an encrypted template from an environment variable the user names as an
 * option. requireTemplatePassword() checks up front that a variable is named and set, so a batch
 * run stops with a usage error before reading the template; EnvironmentTemplatePassword then
 * supplies the value when it is asked for.
 */
#include "cli/template_password.h"

#include "cli/exit_codes.h"
#include "io/template_cipher.h"

#include <QDir>

namespace sestava::cli {

using namespace Qt::StringLiterals;

OptionSpec templatePasswordOption()
{
    return {{u"template-password-variable"_s}, u"PROMĚNNÁ"_s,
            u"Proměnná prostředí s heslem k zašifrované šabloně; její název musí začínat SESTAVA_ "
            "(např. SESTAVA_SABLONA_HESLO)."_s};
}

EnvironmentTemplatePassword::EnvironmentTemplatePassword(QString variable) : m_variable(std::move(variable)) {}

std::optional<QString> EnvironmentTemplatePassword::templatePassword(const QString&, bool retry)
{
    const QByteArray name = m_variable.toLocal8Bit();
    // A retry would only hand out the same value again, so it ends the asking. A variable that is
    // set but empty counts as set and gives an empty password.
    if (retry || m_variable.isEmpty() || !qEnvironmentVariableIsSet(name.constData()))
        return std::nullopt;
    return qEnvironmentVariable(name.constData());
}

int requireTemplatePassword(const ParsedCommand& command)
{
    if (!io::isEncryptedTemplateFile(command.templatePath()))
        return ExitOk;
    const QString& variable = command.templatePasswordVariable();
    const QString shown = QDir::toNativeSeparators(command.templatePath());
    if (variable.isEmpty())
        return usageError(command.commandName(), u"Šablona „%1“ je zašifrovaná. Uložte heslo do proměnné prostředí "
                                   "(např. SESTAVA_SABLONA_HESLO) a zadejte její název volbou "
                                   "--template-password-variable."_s.arg(shown));
    // Path and variable name go in through one arg() call, so a "%2" inside the path is not taken
    // for a placeholder.
    if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
        return usageError(command.commandName(), u"Šablona „%1“ je zašifrovaná a proměnná prostředí %2 s heslem k ní není "
                                   "nastavena. Nastavte ji, nebo zadejte jinou volbou "
                                   "--template-password-variable."_s.arg(shown, variable));
    return ExitOk;
}

} // namespace sestava::cli
