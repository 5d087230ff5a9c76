#pragma once
// The subcommands of the tool; each takes the arguments after its name and
// returns the process exit code.

#include <QStringList>

namespace sestava::cli {

int runExport(const QStringList& arguments);
int runPrint(const QStringList& arguments);
int runCheck(const QStringList& arguments);
int runDump(const QStringList& arguments);
int runMail(const QStringList& arguments);
int runEncrypt(const QStringList& arguments);
int runDecrypt(const QStringList& arguments);

// The tool's overview for `sestava --help`.
QString generalHelp();

} // namespace sestava::cli
