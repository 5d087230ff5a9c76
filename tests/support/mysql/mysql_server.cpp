/*
 * Installs and runs a private MariaDB for one test object. start() goes from the program check
 * through install() and startOnFreePort() to the SQL that creates the database and the test user;
 * a failing step leaves its reason in m_error and ends the chain. install() must come first, since
 * it also sets m_adminUser and m_systemUser, which later command lines use. Short-lived tools go
 * through runTool(), while the server itself stays in m_server, whose process state alone tells
 * whether it runs.
 */
#include "mysql/mysql_server.h"

#include "server_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace sestava::testing {

namespace {

// runToEnd() applies this limit to the start of a tool and again to its run.
constexpr int toolTimeoutMs = 60'000;
constexpr int listenTimeoutMs = 30'000;
constexpr int startAttempts = 3; // a free port can be taken between the probe and the start

// InnoDB syncs every file it creates: on a disk the install takes about 5 s,
// in memory (tmpfs) well under one.
QString temporaryBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

// Looks up the effective user, empty when the id has no account entry, as can happen in a
// container; install() turns that into an error.
QString currentSystemUser()
{
    const passwd* account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

bool runTool(const QString& tool, const QStringList& arguments, const QByteArray& input, QString& error)
{
    QProcess process;
    // The tools' error messages join their normal output, so runToEnd() reports both in the order
    // they were written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    return runToEnd(process, tool, findProgram(tool), arguments, input, toolTimeoutMs, error);
}

} // namespace

MysqlServer::MysqlServer()
    : m_dir(temporaryBase() + QStringLiteral("/sestava-mysql-XXXXXX"))
    , m_password(randomPassword())
{
}

MysqlServer::~MysqlServer()
{
    stop();
}

QString MysqlServer::missingPrograms()
{
    QStringList missing;
    for (const char* name : {"mariadbd", "mariadb-install-db", "mariadb"})
        if (findProgram(QLatin1String(name)).isEmpty())
            missing.append(QLatin1String(name));
    if (missing.isEmpty())
        return {};
    return missing.join(QStringLiteral(", ")) + QStringLiteral(" not found (Debian package mariadb-server)");
}

QString MysqlServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString MysqlServer::socketPath() const
{
    return m_dir.filePath(QStringLiteral("mariadbd.sock"));
}

QString MysqlServer::serverLog() const
{
    return m_dir.filePath(QStringLiteral("server.log"));
}

// Small InnoDB files, as the server holds a handful of rows; scratch files in
// our folder, since servers started in parallel would collide in /tmp.
QStringList MysqlServer::storageOptions() const
{
    return {QStringLiteral("--innodb-buffer-pool-size=32M"), QStringLiteral("--innodb-log-file-size=8M"),
            QStringLiteral("--tmpdir=") + m_dir.path()};
}

bool MysqlServer::start()
{
    // A second call keeps the running server, its port and its data.
    if (isRunning())
        return true;
    const QString missing = missingPrograms();
    if (!missing.isEmpty()) {
        m_error = missing;
        return false;
    }
    if (!checkFolder(m_dir, m_error))
        return false;
    if (!install() || !startOnFreePort())
        return false;
    const QString setup = QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_czech_ci;\n"
                                         "CREATE USER '%2'@'127.0.0.1' IDENTIFIED BY '%3';\n"
                                         "GRANT ALL PRIVILEGES ON %1.* TO '%2'@'127.0.0.1';\n")
                              .arg(database(), user(), m_password);
    // No database name is passed, as the one this SQL creates does not exist yet.
    return runClient({}, setup);
}

bool MysqlServer::install()
{
    // Socket login compares the system user of the client with the account, so the administrator
    // must be named after whoever runs the tests: root, or for a normal user that user's own name.
    m_adminUser = runningAsRoot() ? QStringLiteral("root") : currentSystemUser();
    m_systemUser = runningAsRoot() ? QStringLiteral("mysql") : m_adminUser;
    if (m_adminUser.isEmpty()) {
        m_error = QStringLiteral("the system user running the tests has no name");
        return false;
    }
    // --no-defaults has to be the first option; it keeps the machine's own MariaDB configuration
    // out of the test. The same holds for the server and client calls below.
    QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dataDir(),
                          QStringLiteral("--auth-root-authentication-method=socket"),
                          QStringLiteral("--auth-root-socket-user=") + m_adminUser, QStringLiteral("--skip-test-db"),
                          QStringLiteral("--skip-name-resolve")};
    if (runningAsRoot()) {
        // A QTemporaryDir is open to its owner alone, so the folder must change hands before the
        // installer writes to it as the mysql user.
        if (!giveFolderTo(m_dir.path(), m_systemUser, m_error))
            return false;
        arguments.append(QStringLiteral("--user=") + m_systemUser);
    }
    return runTool(QStringLiteral("mariadb-install-db"), arguments + storageOptions(), {}, m_error);
}

bool MysqlServer::startOnFreePort()
{
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        // Each attempt probes for a new port, since the old one may be what made the start fail.
        // After the last attempt m_error still holds the reason from waitUntilListening().
        m_port = freeLocalPort();
        if (m_port == 0) {
            m_error = QStringLiteral("no free local TCP port");
            return false;
        }
        QStringList arguments{QStringLiteral("--no-defaults"),
                              QStringLiteral("--datadir=") + dataDir(),
                              QStringLiteral("--socket=") + socketPath(),
                              QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("mariadbd.pid")),
                              QStringLiteral("--port=%1").arg(m_port),
                              QStringLiteral("--bind-address=127.0.0.1"),
                              QStringLiteral("--skip-name-resolve")};
        if (runningAsRoot())
            arguments.append(QStringLiteral("--user=") + m_systemUser);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // Must be set before the start. The file is truncated for each attempt, so serverLogTail()
        // shows the latest one; merged channels bring stderr into it too.
        m_server.setStandardOutputFile(serverLog());
        m_server.start(findProgram(QStringLiteral("mariadbd")), arguments + storageOptions());
        if (waitUntilListening())
            return true;
        stop();
    }
    return false;
}

// The server creates its socket after the TCP listener, once recovery is done.
bool MysqlServer::waitUntilListening()
{
    if (!m_server.waitForStarted(toolTimeoutMs)) {
        m_error = QStringLiteral("mariadbd: ") + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(listenTimeoutMs);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(socketPath()))
            return true;
        // Serves as the pause between two looks at the socket and notices at once when the server
        // dies. In 30 s that makes roughly 600 looks at 50 ms each.
        if (m_server.waitForFinished(50)) {
            m_error = QStringLiteral("mariadbd stopped while starting:\n") + serverLogTail();
            return false;
        }
    }
    m_error = QStringLiteral("mariadbd did not start listening in time:\n") + serverLogTail();
    return false;
}

QString MysqlServer::serverLogTail() const
{
    return fileTail(serverLog(), 2000);
}

bool MysqlServer::runSql(const QString& sql)
{
    if (!isRunning()) {
        m_error = QStringLiteral("the server is not running");
        return false;
    }
    return runClient(database(), sql);
}

bool MysqlServer::runClient(const QString& databaseName, const QString& sql)
{
    // Connects over the socket as the administrator, so no password is needed. The character set
    // matches the UTF-8 bytes that are sent as input.
    QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socketPath(),
                          QStringLiteral("--user=") + m_adminUser, QStringLiteral("--default-character-set=utf8mb4"),
                          QStringLiteral("--batch")};
    if (!databaseName.isEmpty())
        arguments.append(databaseName);
    // The SQL goes in through standard input; in this mode the client stops at the first error
    // with a non-zero exit code, which becomes false here.
    return runTool(QStringLiteral("mariadb"), arguments, sql.toUtf8(), m_error);
}

// Killed outright: the data folder is thrown away with the temporary folder.
void MysqlServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    // Waits for the process to be gone, so that nothing writes to the folder any more when m_dir
    // removes it after the destructor's body.
    m_server.waitForFinished();
}

} // namespace sestava::testing
