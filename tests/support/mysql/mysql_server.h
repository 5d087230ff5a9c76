#pragma once
// A throw-away MariaDB server for tests: a fresh data folder in a temporary
// folder, listening on 127.0.0.1 and a free port and on a unix socket there,
// with one utf8mb4 database and a user who logs in with a password over TCP.
// The socket is for setting up tables: its administrator account logs in by
// the system user (no password exists anywhere but for the test user). As
// root the server runs as the "mysql" system user. Stopped and removed by the
// destructor.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sestava::testing {

class MysqlServer {
public:
    MysqlServer();
    ~MysqlServer();
    MysqlServer(const MysqlServer&) = delete;
    MysqlServer& operator=(const MysqlServer&) = delete;

    // "" when the server, its installer and its client are installed, else
    // which programs are missing and from which package.
    static QString missingPrograms();

    // Creates the data folder, starts the server and sets up the database and
    // user (about a second). False with errorText() when any step fails.
    bool start();
    bool isRunning() const { return m_server.state() == QProcess::Running; }

    // Runs SQL in database() as the administrator over the socket. False with
    // errorText() on any SQL error.
    bool runSql(const QString& sql);

    QString errorText() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString database() const { return QStringLiteral("sestava_test"); }
    QString user() const { return QStringLiteral("sestava"); }
    QString password() const { return m_password; }

private:
    bool install();
    bool startOnFreePort();
    bool waitUntilListening();
    bool runClient(const QString& database, const QString& sql);
    QString serverLogTail() const;
    void stop();

    QStringList storageOptions() const;
    QString dataDir() const;
    QString socketPath() const;
    QString serverLog() const;

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_password;
    QString m_systemUser; // the account the server runs as
    QString m_adminUser;  // the administrator on the socket: the system user running the tests
    int m_port = 0;
    QString m_error;
};

} // namespace sestava::testing
