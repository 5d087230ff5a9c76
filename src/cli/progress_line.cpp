#include "cli/progress_line.h"

#include "cli/console.h"

#include <cstdio>

namespace sestava::cli {

namespace {
// Short runs finish before a line would be worth drawing.
constexpr qint64 firstDrawMs = 500;
constexpr qint64 redrawMs = 200;
} // namespace

ProgressLine::ProgressLine() : m_enabled(stderrIsTerminal())
{
    m_sinceStart.start();
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const QString& text)
{
    if (!m_enabled)
        return;
    const qint64 now = m_sinceStart.elapsed();
    if (now < firstDrawMs || (m_lastDrawMs >= 0 && now - m_lastDrawMs < redrawMs))
        return;
    m_lastDrawMs = now;
    // "\r" returns to the line start, "\033[K" erases what a longer text left.
    const QByteArray line = "\r" + text.toUtf8() + "\033[K";
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
    m_visible = true;
}

void ProgressLine::clear()
{
    if (!m_visible)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_visible = false;
}

} // namespace sestava::cli
