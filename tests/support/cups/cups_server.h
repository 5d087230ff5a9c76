#pragma once
// A throw-away CUPS server for tests: its own configuration, spool, cache and
// logs in a temporary folder, listening only on a unix socket there (so
// parallel tests never share a port), no browsing, no authentication.
// Clients reach it by CUPS_SERVER=address(). Works as root and as a normal
// user. Stopped and removed by the destructor.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sestava::testing {

class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // "" when the server, its admin tools and the PDF filter are installed,
    // else which programs are missing and from which packages.
    static QString missingPrograms();

    // Writes the configuration, starts cupsd and waits until it accepts
    // connections (well under a second). False with errorText() on failure.
    bool start();

    // For tests that print from their own process: starts the server, adds
    // the PDF queue `queue` and points this process's CUPS client at it (Qt's
    // CUPS support reads CUPS_SERVER once, so call it before any printer is
    // looked up). "" when ready, else what is missing or what failed.
    QString startForThisProcess(const QString& queue);

    // Adds an enabled queue that takes PDF jobs and writes each job, as PDF,
    // to outputFile(name) (the last job overwrites the one before).
    bool addPdfQueue(const QString& name);
    QString outputFile(const QString& queue) const;
    // Adds an enabled raw queue (no printer description, no filter) whose
    // jobs go nowhere; spooledDocument() shows what each job brought.
    bool addRawQueue(const QString& name);
    // The document of job `job` (1 for the server's first) as the server
    // received it; the server keeps it after the job has finished.
    QString spooledDocument(int job) const;

    // Waits until no job is pending or printing; false with errorText() on
    // time-out.
    bool waitUntilIdle(int timeoutMs);

    // The names of every job the queue has had (finished ones too), oldest
    // first, as the server keeps them (job-name); empty with errorText() on failure.
    QStringList jobNames(const QString& queue);

    // The value for CUPS_SERVER: the server's socket.
    QString address() const;
    QString errorText() const { return m_error; }
    // The end of the server's error log, for failure messages.
    QString logTail() const;

private:
    bool writeConfiguration();
    bool waitUntilListening();
    bool askQueue(const QString& queue, const QString& operation, const QStringList& arguments, QString* csv);
    bool runClient(const QString& tool, const QStringList& arguments, QString* output = nullptr);
    void stop();

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_error;
};

} // namespace sestava::testing
