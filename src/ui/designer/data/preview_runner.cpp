/*
 * Runs a read on its own thread and emits the result from the runner's thread.
 */
#include "designer/data/preview_runner.h"

#include <QThread>

#include <memory>

namespace sestava::designer {

PreviewRunner::~PreviewRunner()
{
    if (m_thread) {
        // Blocks until the read returns; its result is then dropped, not emitted.
        m_thread->wait();
        delete m_thread;
    }
}

bool PreviewRunner::start(std::function<DataPreview()> read)
{
    if (m_thread)
        return false;
    auto result = std::make_shared<DataPreview>();
    m_thread = QThread::create([read = std::move(read), result] { *result = read(); });
    connect(m_thread, &QThread::finished, this, [this, result] {
        m_thread->deleteLater();
        // Cleared before the signal, so a handler of finished may start the next read.
        m_thread = nullptr;
        emit finished(*result);
    });
    m_thread->start();
    return true;
}

} // namespace sestava::designer
