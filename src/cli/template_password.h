#pragma once
// The password of an encrypted template for batch runs: taken from the
// environment variable named by --template-password-variable, never from
// the command line itself (other users can read a process's arguments).
// Nothing is prompted for, logged or kept beyond the call.

#include "cli/command_spec.h"
#include "io/template_crypter.h"

namespace sestava::cli {

// The --template-password-variable option of the commands that read a template.
OptionSpec templatePasswordOption();

class EnvironmentTemplatePassword : public io::TemplatePasswordProvider {
public:
    // `variable`: the option's value, empty when not given.
    explicit EnvironmentTemplatePassword(QString variable);

    // The variable's value; nullopt when no variable is named or set, or
    // when asked again (a wrong password does not get better by retrying).
    std::optional<QString> templatePassword(const QString& fileName, bool retry) override;

private:
    QString m_variable;
};

// Before a command reads its template: when the template is encrypted and
// no --template-password-variable is given, or that variable is not set,
// prints the usage error and returns ExitUsage; otherwise ExitOk.
int requireTemplatePassword(const ParsedCommand& command);

} // namespace sestava::cli
