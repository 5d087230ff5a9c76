/*
 * Holds the process, port and folder helpers the test servers are built from. They keep no state
 * between calls: failures come back as false, 0 or an empty string, and some also fill the
 * caller's error text. runToEnd() carries the most weight, taking a prepared QProcess through
 * start, input, wait and exit check.
 */
#include "server_process.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sestava::testing {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The port the system picks for port 0.
int freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    // bind() picks the port, but only getsockname() tells which one, in network byte order. The
    // socket is closed before returning so that a server can bind the port; until it does, another
    // process may take it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString randomPassword()
{
    // Leaves out l, o, I, O, 0 and 1. With no quotes or spaces, the result also fits unescaped
    // into the servers' setup SQL.
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < 24; ++i)
        out += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return out;
}

QString findProgram(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
               : found;
}

bool checkFolder(const QTemporaryDir& folder, QString& error)
{
    if (folder.isValid())
        return true;
    error = QStringLiteral("cannot create a temporary folder: ") + folder.errorString();
    return false;
}

bool giveFolderTo(const QString& folder, const QString& systemUser, QString& error)
{
    const passwd* account = ::getpwnam(QFile::encodeName(systemUser).constData());
    // chown covers the folder itself, not its contents, so call this while it is still empty.
    if (!account || ::chown(QFile::encodeName(folder).constData(), account->pw_uid, account->pw_gid) != 0) {
        error = QStringLiteral("running as root, but the folder cannot be given to the user ") + systemUser;
        return false;
    }
    return true;
}

QString fileTail(const QString& path, int bytes)
{
    QFile file(path);
    // A file shorter than the limit comes back whole.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(bytes)) : QString();
}

bool runToEnd(QProcess& process, const QString& tool, const QString& program, const QStringList& arguments,
              const QByteArray& input, int timeoutMs, QString& error, QString* output)
{
    process.start(program, arguments);
    // The time limit counts separately for the start and the run, so a call can take up to about
    // twice timeoutMs.
    if (!process.waitForStarted(timeoutMs)) {
        error = tool + QStringLiteral(": ") + process.errorString();
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    // Pending input is still written first; then the tool sees the end of its input. Programs that
    // read to the end, such as psql, would otherwise wait until the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        error = tool + QStringLiteral(": did not finish in time");
        return false;
    }
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The exit code means something only after a normal exit, so a crash is checked first. With
    // merged channels the messages are already in out and the stderr part is empty.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = tool + QStringLiteral(" failed: ") + out + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    if (output)
        *output = out;
    return true;
}

} // namespace sestava::testing
