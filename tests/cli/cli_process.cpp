/*
 * Runs the command line tool and the PDF helpers as child processes, and reads /proc to see how
 * far a running child has got, so the waits need Linux. pdfText and qpdfProblems go through
 * toolOutput, which collects output after the wait for the program's end. The two wait functions
 * share one polling loop and take the pid of a process the caller has started, as runSestava
 * returns only after its own wait. No state is kept between calls.
 */
#include "cli_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>

#include <unistd.h>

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
    // On failure the remaining fields keep their defaults, so exitCode stays -1.
    r.started = p.waitForStarted(10000);
    if (!r.started)
        return r;
    // The child sees the end of its input at once instead of waiting for text that never comes.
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
    // Lets tests search for text with ordinary spaces, whichever no-break space the PDF uses.
    text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    return text;
}

QString qpdfProblems(const QString& pdfPath)
{
    int code = 0;
    const QString out = toolOutput(u"qpdf"_s, {u"--check"_s, pdfPath}, &code);
    return code == 0 ? QString() : out;
}

namespace {

bool pollFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tried before the clock, so one that already holds succeeds even with a zero
    // timeout.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

bool waitUntilInterruptible(qint64 pid, int timeoutMs)
{
    // Signal n has bit n - 1 in the mask: SIGINT (2) gives 0x2 and SIGTERM (15) gives 0x4000,
    // together 0x4002. Both bits must be set.
    const quint64 wanted = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
    return pollFor(
        [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("SigCgt:")) {
                    bool ok = false;
                    const quint64 caught = line.mid(7).trimmed().toULongLong(&ok, 16);
                    return ok && (caught & wanted) == wanted;
                }
            }
            return false;
        },
        timeoutMs);
}

bool waitForOpenFileIn(qint64 pid, const QString& folder, int timeoutMs)
{
    // Links in /proc show resolved paths, hence the canonical form. The closing slash keeps /tmp/a
    // from matching /tmp/ab. The folder has to exist, since a missing one has no canonical path.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    return pollFor(
        [&] {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
            for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                // Raw readlink: Qt resolves the target, and an unnamed file has none.
                char target[4096];
                // readlink adds no terminating zero, so the length n goes along with the buffer. A
                // descriptor closed since the listing gives -1 and is skipped.
                const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
                if (n > 0 && QString::fromLocal8Bit(target, n).startsWith(prefix))
                    return true;
            }
            return false;
        },
        timeoutMs);
}
