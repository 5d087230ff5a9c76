/*
 * Finds a connection's password by the name in its passwordVariable, provided that name is an
 * allowed one.
 */
#include "cli/command_line_passwords.h"

#include "data/data_environment.h"
#include "model/data_items.h"

namespace sestava::cli {

CommandLinePasswords::CommandLinePasswords(NamedValues fromParameters)
    : m_fromParameters(std::move(fromParameters))
{
}

std::optional<QString> CommandLinePasswords::password(const Connection& connection)
{
    const QString& variable = connection.passwordVariable;
    // Checked before both sources, so a name that is not allowed gets nullopt even when -p
    // supplies a value.
    if (!data::isAllowedPasswordVariable(variable))
        return std::nullopt;
    if (auto it = m_fromParameters.find(variable); it != m_fromParameters.end())
        return it->second;
    // Testing for presence keeps a variable that is set but empty: it gives an empty password, not
    // nullopt.
    if (qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
        return qEnvironmentVariable(variable.toLocal8Bit().constData());
    return std::nullopt;
}

} // namespace sestava::cli
