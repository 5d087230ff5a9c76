#pragma once
// Runs a report's preparation (the fill) on a worker thread so that the
// preview opens at once and shows pages as they arrive. The work itself is
// the host's (a function given to start); this class owns the thread, the
// prepared report and the cancel flag.

#include "model/diagnostics.h"
#include "page/prepared_report.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace sestava::preview {

class ReportPreparation : public QObject {
    Q_OBJECT
public:
    // Fills `out`; returns false on failure or cancel. Runs on the worker
    // thread: it must not touch widgets.
    using Work = std::function<bool(page::PreparedReport& out, std::atomic<bool>& cancel,
                                    Diagnostics& diagnostics)>;

    explicit ReportPreparation(QObject* parent = nullptr);
    ~ReportPreparation() override; // cancels and waits for the thread

    // Starts preparing into a new prepared report (the previous one is
    // released when nobody holds it any more).
    void start(Work work, page::PageStore::Mode mode = page::PageStore::Mode::Memory);
    void cancel();
    bool isRunning() const;
    // Blocks until the work has ended (tests, printing from the command line).
    void wait();

    std::shared_ptr<page::PreparedReport> preparedReport() const { return m_report; }
    // Valid after finished().
    const Diagnostics& diagnostics() const { return m_diagnostics; }

signals:
    // Emitted on the thread this object lives in (queued from the worker).
    void pageAdded(int index);
    void finished(bool ok, bool cancelled);

private:
    std::shared_ptr<page::PreparedReport> m_report;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
    Diagnostics m_diagnostics;
};

} // namespace sestava::preview
