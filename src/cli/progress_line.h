#pragma once
// One status line on stderr, redrawn in place while a long run goes on.
// Shown only when stderr is a terminal, so logs and pipes stay clean.

#include <QElapsedTimer>
#include <QString>

namespace sestava::cli {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();

    // Redraws the line at most a few times a second.
    void show(const QString& text);
    // Clears the line so that the next message starts on a clean line.
    void clear();

private:
    bool m_enabled = false;
    bool m_visible = false;
    QElapsedTimer m_sinceStart;
    qint64 m_lastDrawMs = -1;
};

} // namespace sestava::cli
