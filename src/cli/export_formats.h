#pragma once
// The registered export formats as the commands that write one show and
// take them: -f FORMAT, --option NAME=VALUE and their help.

#include "export/core/exporter.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace sestava::cli {

// "pdf, html, …" for messages.
QString formatIds();
// The help after the options: every format, or the settings of the one given by -f.
QString formatHelp(const QCommandLineParser& parser);
// The format named by -f (pdf when none) with its --option values resolved;
// nullptr after a usage error has been printed for `command`.
const exporting::Exporter* chosenFormat(const QString& command, const QString& format, const QStringList& optionTexts,
                                        exporting::ExportOptions* options);

} // namespace sestava::cli
