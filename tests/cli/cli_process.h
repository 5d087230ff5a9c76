#pragma once
// Runs the real build/bin/sestava as a child process and collects what a
// user or a script would see: exit code, stdout, stderr.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliResult {
    bool started = false;
    bool crashed = false; // ended by a signal (abort, segfault) instead of exit()
    int exitCode = -1;
    QByteArray out;
    QString err; // stderr as UTF-8 text
};

// The tool under test.
QString sestavaProgram();
CliResult runSestava(const QStringList& arguments, const QString& workingDir = {},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// pdftotext -layout of a PDF file, no-break spaces turned into plain ones.
QString pdfText(const QString& pdfPath);
// Runs `qpdf --check`; empty when the file passes, else its complaint.
QString qpdfProblems(const QString& pdfPath);

// Waits (at most timeoutMs) until the child has its SIGINT and SIGTERM
// handlers in place, so that a signal sent then interrupts the run instead of
// killing it; a loaded machine can take longer to start than any fixed wait.
bool waitUntilInterruptible(qint64 pid, int timeoutMs = 10000);
// Waits (at most timeoutMs) until the child holds a file open in `folder`
// (an output it is writing, named or not yet).
bool waitForOpenFileIn(qint64 pid, const QString& folder, int timeoutMs = 10000);
