#include "preview/report_preparation.h"

#include "fill/main_thread_work.h"

namespace sestava::preview {

namespace {
// Soon enough for the first page to show at once, rare enough to cost nothing.
constexpr int pollIntervalMs = 40;
} // namespace

ReportPreparation::ReportPreparation(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &ReportPreparation::poll);
}

ReportPreparation::~ReportPreparation()
{
    cancel();
    join();
}

void ReportPreparation::start(Work work, page::PageStore::Mode mode)
{
    cancel();
    wait();
    m_cancel = false;
    m_done = false;
    m_ok = false;
    m_workDiagnostics.clear();
    m_diagnostics.clear();
    m_announced = 0;
    m_report = std::make_shared<page::PreparedReport>(mode);

    m_thread = std::thread([this, report = m_report, work = std::move(work)] {
        Diagnostics diagnostics;
        const bool ok = work(*report, m_cancel, diagnostics);
        report->pages().finish();
        m_ok = ok;
        m_workDiagnostics = std::move(diagnostics);
        m_done.store(true, std::memory_order_release);
    });
    m_poll.start();
}

void ReportPreparation::cancel()
{
    m_cancel = true;
}

bool ReportPreparation::isRunning() const
{
    return m_thread.joinable() && !m_done.load(std::memory_order_acquire);
}

void ReportPreparation::wait()
{
    if (!m_thread.joinable())
        return;
    join();
    poll();
}

void ReportPreparation::join()
{
    if (!m_thread.joinable())
        return;
    // The fill may be waiting for this thread to draw a chart for it.
    runMainThreadWorkUntil(m_done);
    m_thread.join();
}

void ReportPreparation::poll()
{
    if (!m_report)
        return;
    const auto report = m_report;
    const int count = report->pages().count();
    if (count > m_announced) {
        m_announced = count;
        emit pagesAdded(count);
        // A receiver may have started another run meanwhile: that one polls for itself.
        if (report != m_report)
            return;
    }
    if (!m_done.load(std::memory_order_acquire) || !m_poll.isActive())
        return;
    m_poll.stop();
    join();
    m_diagnostics = std::move(m_workDiagnostics);
    const bool cancelled = m_cancel.load();
    emit finished(m_ok && !cancelled, cancelled);
}

} // namespace sestava::preview
