#include "preview/report_preparation.h"

#include <QCoreApplication>

namespace sestava::preview {

ReportPreparation::ReportPreparation(QObject* parent) : QObject(parent) {}

ReportPreparation::~ReportPreparation()
{
    cancel();
    wait();
}

void ReportPreparation::start(Work work, page::PageStore::Mode mode)
{
    cancel();
    wait();
    m_cancel = false;
    m_diagnostics.clear();
    m_report = std::make_shared<page::PreparedReport>(mode);

    // Page signals come from the worker; queued, they reach the viewer on its thread.
    connect(&m_report->pages(), &page::PageStore::pageAdded, this, &ReportPreparation::pageAdded,
            Qt::QueuedConnection);

    auto report = m_report;
    m_thread.reset(QThread::create([this, report, work = std::move(work)] {
        Diagnostics diagnostics;
        const bool ok = work(*report, m_cancel, diagnostics);
        report->pages().finish();
        const bool cancelled = m_cancel.load();
        QMetaObject::invokeMethod(
            this,
            [this, ok, cancelled, diagnostics] {
                m_diagnostics = diagnostics;
                emit finished(ok && !cancelled, cancelled);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

void ReportPreparation::cancel()
{
    m_cancel = true;
}

bool ReportPreparation::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void ReportPreparation::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    // Delivers the queued end of the work, so diagnostics() is valid after wait().
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace sestava::preview
