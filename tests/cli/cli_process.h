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
