#pragma once
// The -p NAME=VALUE arguments. A name is a report variable, a control of a
// dialog page, or the password variable that a connection names; passwords
// are kept apart so they never reach expressions, scripts or messages.

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace sestava {
class Report;
}

namespace sestava::cli {

using NamedValues = std::map<QString, QString>;

struct Parameters {
    NamedValues variables;
    NamedValues controls;  // values of dialog page controls, by the control's name
    NamedValues passwords; // keyed by the connection's passwordVariable
};

// Splits "NAME=VALUE" arguments (a later one of the same name wins); nullopt
// and a Czech message when one has no "=" or an empty name.
std::optional<NamedValues> parseNamedValues(const QStringList& arguments, QString* error);

// Sorts the values into variables, controls and passwords by what the report
// declares; nullopt and a Czech message naming the value when it has none of them.
std::optional<Parameters> assignParameters(const NamedValues& values, const Report& report,
                                           QString* error);

} // namespace sestava::cli
