#pragma once
// The settings of an export format: each has a name (the component's
// property name, also taken by `sestava export --option NAME=VALUE`), a Czech
// label and a default whose type is the setting's type.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace sestava::exporting {

struct ExportOption {
    QString name;          // "Resolution"
    QString label;         // "Rozlišení (dpi)"
    QVariant defaultValue; // bool, int, double or QString
    // Non-empty: the value must be one of these (compared without case);
    // `choiceLabels` (same length, may be empty) are the Czech names shown.
    QStringList choices;
    QStringList choiceLabels;
    // With choices: any comma-separated selection of them ("print,copy").
    bool multiple = false;
    // Range for int and double settings; ignored when minimum > maximum.
    double minimum = 1;
    double maximum = 0;
};

using ExportOptions = QVariantMap;

// The options with every setting present: given values converted to the
// setting's type, the rest from the defaults. False with a Czech message
// naming the setting when a value is unknown, of the wrong type or out of range.
bool resolveOptions(const std::vector<ExportOption>& settings, const ExportOptions& given, ExportOptions* resolved,
                    QString* error);

// Parses "NAME=VALUE" texts (as given on the command line) into options;
// names are matched without case. False with a Czech message.
bool parseOptionTexts(const std::vector<ExportOption>& settings, const QStringList& texts, ExportOptions* given,
                      QString* error);

// One line per setting for --help: name, type or choices, default, label.
QString describeOptions(const std::vector<ExportOption>& settings);

} // namespace sestava::exporting
