/*
 * Wraps the standard streams for the commands: messages are built as UTF-8 lines for stderr, while
 * report bytes go to stdout unchanged.
 */
#include "cli/console.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#define SESTAVA_ISATTY _isatty
#else
#include <unistd.h>
// Both platforms take a descriptor number and return nonzero for a terminal, so the two checks
// below need no platform branches.
#define SESTAVA_ISATTY isatty
#endif

namespace sestava::cli {

using namespace Qt::StringLiterals;

void printMessage(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

void printError(const QString& text)
{
    printMessage(u"sestava: "_s + text);
}

void printText(const QString& text)
{
    writeStdout(text.toUtf8() + '\n');
}

bool writeStdout(const QByteArray& bytes)
{
    const std::size_t n = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // The flush counts too: stdout is buffered, so a full disk may show only when the buffer is
    // written out.
    return n == std::size_t(bytes.size()) && std::fflush(stdout) == 0;
}

bool openStdout(QFile& file)
{
#ifdef Q_OS_WIN
    // In text mode Windows would turn each \n byte into \r\n and corrupt binary output such as a
    // PDF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool stderrIsTerminal()
{
    return SESTAVA_ISATTY(2) != 0;
}

bool stdoutIsTerminal()
{
    return SESTAVA_ISATTY(1) != 0;
}

} // namespace sestava::cli
