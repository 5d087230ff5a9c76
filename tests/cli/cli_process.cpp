#include "cli_process.h"

#include <QProcess>

using namespace Qt::StringLiterals;

QString sestavaProgram()
{
    return QStringLiteral(SESTAVA_BINARY_DIR) + u"/bin/sestava"_s;
}

CliResult runSestava(const QStringList& arguments, const QString& workingDir,
                     const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(sestavaProgram(), arguments);
    CliResult r;
    r.started = p.waitForStarted(10000);
    if (!r.started)
        return r;
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

static QString toolOutput(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString pdfText(const QString& pdfPath)
{
    int code = 0;
    QString text = toolOutput(u"pdftotext"_s, {u"-layout"_s, pdfPath, u"-"_s}, &code);
    text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    return text;
}

QString qpdfProblems(const QString& pdfPath)
{
    int code = 0;
    const QString out = toolOutput(u"qpdf"_s, {u"--check"_s, pdfPath}, &code);
    return code == 0 ? QString() : out;
}
