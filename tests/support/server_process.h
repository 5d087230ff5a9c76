#pragma once
// What the throw-away test servers share: a free local port, a password for
// the test account, finding and running the server's programs, handing their
// folder to the system user a server runs as under root, and the end of a log
// for failure messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryDir;

namespace sestava::testing {

// Servers refuse to run as root; as root they run as their own system user.
bool runningAsRoot();

// A local TCP port nobody listens on right now (0 when none is found); also
// handy for testing a refused connection.
int freeLocalPort();

// 24 random letters and digits, without the ones easily mistaken.
QString randomPassword();

// The program from PATH, or from /usr/sbin and /usr/bin (a normal user's PATH
// often lacks sbin); "" when it is not installed.
QString findProgram(const QString& name);

// False with `error` when the temporary folder could not be created.
bool checkFolder(const QTemporaryDir& folder, QString& error);

// Gives `folder` to `systemUser`, for a server started as root that switches
// to that user. False with `error` when the user is missing or chown fails.
bool giveFolderTo(const QString& folder, const QString& systemUser, QString& error);

// The last `bytes` of a file, "" when it cannot be read.
QString fileTail(const QString& path, int bytes);

// Starts `process` (environment, folder and channels already set), writes
// `input` to it, closes its input and waits up to `timeoutMs` for it to end.
// False with `error`, which names `tool`, when it does not start, does not end
// in time or fails; `output` (may be null) gets what it wrote to stdout.
bool runToEnd(QProcess& process, const QString& tool, const QString& program, const QStringList& arguments,
              const QByteArray& input, int timeoutMs, QString& error, QString* output = nullptr);

} // namespace sestava::testing
