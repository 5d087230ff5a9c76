/*
 * Parses a subcommand's arguments against its CommandSpec and writes the help from the same
 * description. The ParsedCommand constructor makes its checks in a fixed order; the first fault
 * prints a message and returns, leaving m_outcome at its initial UsageError. Run is set only after
 * the last check, so callers must look at outcome() before they use the template path or the
 * parameters.
 */
#include "cli/command_spec.h"

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "data/data_environment.h"

#include <algorithm>

namespace sestava::cli {

using namespace Qt::StringLiterals;

OptionSpec parameterOption()
{
    return {{u"p"_s, u"parameter"_s}, u"JMÉNO=HODNOTA"_s,
            u"Hodnota proměnné sestavy, nebo heslo připojení pod názvem jeho proměnné "
            "(passwordVariable). Lze opakovat."_s};
}

ParsedCommand::ParsedCommand(const CommandSpec& spec, const QStringList& arguments) : m_commandName(spec.name)
{
    m_parser.addOption(QCommandLineOption({u"h"_s, u"help"_s}, u"Nápověda"_s));
    for (const OptionSpec& o : spec.options)
        m_parser.addOption(QCommandLineOption(o.names, o.description, o.valueName));

    // QCommandLineParser expects the program name first.
    if (!m_parser.parse(QStringList{u"sestava"_s} + arguments)) {
        usageError(spec.name, m_parser.errorText());
        return;
    }
    // Tested before the template is required, so --help works alone. An unknown option beside it
    // is still a usage error, because parse() has failed by then.
    if (m_parser.isSet(u"help"_s)) {
        printText(commandHelp(spec) + (spec.extraHelp ? spec.extraHelp(m_parser) : QString()));
        m_outcome = Outcome::HelpShown;
        return;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.isEmpty()) {
        usageError(spec.name, u"Chybí šablona sestavy (soubor .sestava)."_s);
        return;
    }
    if (positional.size() > 1) {
        usageError(spec.name, u"Nadbytečný argument „"_s + positional.at(1)
                                  + u"“: příkaz zpracuje jednu šablonu."_s);
        return;
    }
    m_templatePath = positional.first();
    // Asking the parser about an option it was not given logs a warning, so the spec is asked
    // first whether the command has the option.
    const auto takes = [&spec](const QString& option) {
        return std::any_of(spec.options.begin(), spec.options.end(),
                           [&option](const OptionSpec& o) { return o.names.contains(option); });
    };
    if (takes(u"template-password-variable"_s) && m_parser.isSet(u"template-password-variable"_s)) {
        // The option carries the name of a variable, not the password itself.
        m_templatePasswordVariable = m_parser.value(u"template-password-variable"_s);
        if (!data::isAllowedPasswordVariable(m_templatePasswordVariable)) {
            usageError(spec.name, u"Heslo k šabloně smí být jen v proměnné prostředí, jejíž název začíná %1 "
                                  "(např. %1SABLONA_HESLO), ne v „%2“."_s
                                      .arg(QLatin1String(data::passwordVariablePrefix), m_templatePasswordVariable));
            return;
        }
    }
    if (takes(u"parameter"_s)) {
        QString error;
        std::optional<NamedValues> values = parseNamedValues(m_parser.values(u"parameter"_s), &error);
        if (!values) {
            usageError(spec.name, error);
            return;
        }
        m_parameters = std::move(*values);
    }
    m_outcome = Outcome::Run;
}

int ParsedCommand::exitCode() const
{
    // Outcome::Run would also give ExitUsage here, so the result has a meaning only when the
    // command is not to run.
    return m_outcome == Outcome::HelpShown ? ExitOk : ExitUsage;
}

namespace {
constexpr qsizetype helpWidth = 90;
}

int usageError(const QString& command, const QString& message)
{
    printError(message);
    // For "check" the hint ends in "sestava check --help", for an empty command in "sestava
    // --help".
    printMessage(u"Nápověda: sestava "_s + command + (command.isEmpty() ? u""_s : u" "_s) + u"--help"_s);
    return ExitUsage;
}

QString commandHelp(const CommandSpec& spec)
{
    QString out = u"Použití: sestava "_s + spec.name + u' ' + spec.synopsis + u"\n\n"_s + spec.summary
        + u"\n\nVolby:\n"_s;
    std::vector<std::pair<QString, QString>> rows{{u"-h, --help"_s, u"Zobrazí tuto nápovědu."_s}};
    for (const OptionSpec& o : spec.options) {
        QStringList names;
        // One-letter names get one dash and longer ones two: {"p", "parameter"} becomes "-p,
        // --parameter".
        for (const QString& n : o.names)
            names << (n.size() == 1 ? u"-"_s + n : u"--"_s + n);
        QString left = names.join(u", ");
        if (!o.valueName.isEmpty())
            left += u' ' + o.valueName;
        rows.emplace_back(left, o.description);
    }
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    // The 4 covers the two spaces before the left column and the two after it, so wrapped lines
    // start exactly under the description.
    const QString indent(width + 4, u' ');
    for (const auto& [left, text] : rows) {
        QString line = u"  "_s + left.leftJustified(width) + u"  "_s;
        // Descriptions wrap at word boundaries under their own column.
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
            // A line longer than the indent already holds a word; only then may it break, so a
            // word too long for the width stands on its own line without an empty one before it.
            // With 85 characters in the line, a word of 5 would make 91, over 90, and moves down.
            if (line.size() > indent.size() && line.size() + 1 + word.size() > helpWidth) {
                out += line + u'\n';
                line = indent;
            } else if (line.size() > indent.size()) {
                line += u' ';
            }
            line += word;
        }
        out += line + u'\n';
    }
    // Drops the last newline; there is one to drop because the rows start with the help option.
    out.chop(1);
    return out;
}

} // namespace sestava::cli
