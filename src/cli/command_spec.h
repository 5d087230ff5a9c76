#pragma once
// How a subcommand is called: its options, declared once and used both to
// parse the arguments and to write its help.

#include "cli/parameters.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace sestava::cli {

struct OptionSpec {
    QStringList names;  // {"o", "output"}
    QString valueName;  // empty for a switch
    QString description;
};

struct CommandSpec {
    QString name;      // "export"
    QString synopsis;  // "ŠABLONA [-f pdf] [-o VÝSTUP] [-p JMÉNO=HODNOTA]..."
    QString summary;   // what the command does, a few lines
    std::vector<OptionSpec> options;
    // More help after the options, from what else was given (the format's settings).
    std::function<QString(const QCommandLineParser&)> extraHelp;
};

// The -p option shared by the commands that run a report.
OptionSpec parameterOption();

class ParsedCommand {
public:
    enum class Outcome { Run, HelpShown, UsageError };

    // Parses `arguments` (without the program and command names). Prints the
    // help for -h/--help, or a Czech usage error, to stderr.
    ParsedCommand(const CommandSpec& spec, const QStringList& arguments);

    Outcome outcome() const { return m_outcome; }
    // ExitOk after the help, ExitUsage after a usage error.
    int exitCode() const;
    const QString& commandName() const { return m_commandName; }
    // The one positional argument (the template).
    const QString& templatePath() const { return m_templatePath; }
    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    QStringList values(const QString& name) const { return m_parser.values(name); }
    // The -p values (when the command has the option).
    const NamedValues& parameters() const { return m_parameters; }
    // The --template-password-variable name, a SESTAVA_ one; empty when not given.
    const QString& templatePasswordVariable() const { return m_templatePasswordVariable; }

private:
    QCommandLineParser m_parser;
    QString m_commandName;
    Outcome m_outcome = Outcome::UsageError;
    QString m_templatePath;
    NamedValues m_parameters;
    QString m_templatePasswordVariable;
};

// Prints "sestava: <message>" and how to get help; returns ExitUsage.
int usageError(const QString& command, const QString& message);
QString commandHelp(const CommandSpec& spec);

} // namespace sestava::cli
