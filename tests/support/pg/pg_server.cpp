/*
 * Builds a private PostgreSQL cluster with the installed command-line tools. start() finds the
 * programs, runs initdb, starts the server on a free port and creates the role and database
 * through psql; all of these tools go through run(), which switches to the postgres user under
 * root and leaves errors in m_error. pg_ctl detaches the server, so there is no process object to
 * ask: m_running records a successful start, and runSql() and stop() depend on it.
 */
#include "pg/pg_server.h"

#include "server_process.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace sestava::testing {

namespace {

constexpr int toolTimeoutMs = 60'000;
constexpr int startAttempts = 3; // a free port can be taken between the probe and the start

} // namespace

PgServer::PgServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/sestava-pg-XXXXXX"))
    , m_password(randomPassword())
{
}

PgServer::~PgServer()
{
    stop();
}

QString PgServer::binaryDir()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Numeric mode compares runs of digits as numbers: 16 comes before 9.6 in this descending
    // order, where plain text would put 9.6 first.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        // A version folder without the server programs is passed over in favour of the next older
        // one.
        if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}

QString PgServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

bool PgServer::run(const QString& tool, const QStringList& arguments, const QByteArray& input)
{
    QString program = m_bin + QLatin1Char('/') + tool;
    QStringList args = arguments;
    // Under root, initdb with its arguments becomes "runuser -u postgres -- <bin>/initdb ..."; the
    // "--" keeps runuser from reading the tool's options as its own.
    if (runningAsRoot()) {
        args.prepend(program);
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the tools' messages the same whatever the language of the machine.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    // The postgres user may have no access to the folder the tests were started in, but it owns
    // this one.
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    return runToEnd(process, tool, program, args, input, toolTimeoutMs, m_error);
}

bool PgServer::start()
{
    if (m_running)
        return true;
    m_bin = binaryDir();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)");
        return false;
    }
    if (!checkFolder(m_dir, m_error))
        return false;
    // Has to precede initdb, which runs as postgres and creates the data folder inside.
    if (runningAsRoot() && !giveFolderTo(m_dir.path(), QStringLiteral("postgres"), m_error))
        return false;
    // The superuser is called postgres whoever runs the tests, so the psql call below can rely on
    // the name. --no-sync skips waiting for the disk, as the cluster need not survive a crash.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
              QStringLiteral("--no-sync")}))
        return false;
    if (!startOnFreePort())
        return false;
    // Sent as input, the two statements run one by one. Passed together with -c they would share a
    // transaction, in which CREATE DATABASE is refused.
    const QString setup = QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2';\nCREATE DATABASE %3 OWNER %1;\n")
                              .arg(user(), m_password, database());
    // Without ON_ERROR_STOP psql would go on after an SQL error and still exit with 0. A -h value
    // that is a folder selects the socket there, and the port is still needed because it is part
    // of the socket's file name.
    return run(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres")},
               setup.toUtf8());
}

bool PgServer::startOnFreePort()
{
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        m_port = freeLocalPort();
        if (m_port == 0) {
            m_error = QStringLiteral("no free local TCP port");
            return false;
        }
        // pg_ctl takes the server's options as one string. -k puts the socket into our folder,
        // where the psql calls look for it.
        const QString serverOptions = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                          .arg(m_dir.path())
                                          .arg(m_port);
        // -w waits until the server accepts connections, 30 s at most, which stays below run()'s
        // own limit of 60 s. -l sends the server's output to a file instead of the pipe that run()
        // reads.
        if (run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                 QStringLiteral("-o"), serverOptions, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"),
                 QStringLiteral("start")})) {
            m_running = true;
            return true;
        }
    }
    // Adds the log to the message run() left for the last attempt.
    m_error += QStringLiteral("\nserver log:\n") + fileTail(m_dir.filePath(QStringLiteral("server.log")), 2000);
    return false;
}

bool PgServer::runSql(const QString& sql)
{
    if (!m_running) {
        m_error = QStringLiteral("the server is not running");
        return false;
    }
    return run(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), user(), QStringLiteral("-d"), database()},
               sql.toUtf8());
}

void PgServer::stop()
{
    if (!m_running)
        return;
    // Immediate mode skips the orderly shutdown, as the data is thrown away. -w returns once the
    // server is gone, before m_dir removes the folder.
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
         QStringLiteral("stop")});
    m_running = false;
}

} // namespace sestava::testing
