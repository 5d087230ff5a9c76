#pragma once
// A throw-away PostgreSQL server for tests: a fresh cluster in a temporary
// folder, listening on 127.0.0.1 and a free port, with one database owned by
// a user who logs in with a password over TCP (the local socket trusts
// everyone, for setting up tables). Stopped and removed by the destructor.
// As root the server runs as the "postgres" system user.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sestava::testing {

class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // The folder of the installed server programs (newest version), or ""
    // when PostgreSQL is not installed here.
    static QString binaryDir();

    // Initialises, starts and sets up the server (about 2 s). False with
    // errorText() when any step fails.
    bool start();
    bool isRunning() const { return m_running; }

    // Runs SQL in database() as user() over the local socket, so the objects
    // it creates belong to user(). False with errorText() on any SQL error.
    bool runSql(const QString& sql);

    QString errorText() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString database() const { return QStringLiteral("sestava_test"); }
    QString user() const { return QStringLiteral("sestava"); }
    QString password() const { return m_password; }

private:
    bool run(const QString& tool, const QStringList& arguments, const QByteArray& input = {});
    bool startOnFreePort();
    void stop();
    QString dataDir() const;

    QString m_bin;
    QTemporaryDir m_dir;
    QString m_password;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

} // namespace sestava::testing
