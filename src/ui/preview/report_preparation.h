#pragma once
// Runs a report's preparation (the fill) on a worker thread so that the
// preview opens at once and shows pages as they arrive. The work itself is
// the host's (a function given to start); this class owns the thread, the
// prepared report and the cancel flag.
//
// The worker and the GUI thread share only the page store (its own lock),
// atomics and the end of the thread (join): the GUI learns of new pages and
// of the end by polling on its own thread, so every hand-off is one that
// ThreadSanitizer sees.

#include "model/diagnostics.h"
#include "page/prepared_report.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace sestava::preview {

class ReportPreparation : public QObject {
    Q_OBJECT
public:
    // Fills `out`; returns false on failure or cancel. Runs on the worker
    // thread: it must not touch widgets.
    using Work = std::function<bool(page::PreparedReport& out, std::atomic<bool>& cancel,
                                    Diagnostics& diagnostics)>;

    explicit ReportPreparation(QObject* parent = nullptr);
    ~ReportPreparation() override; // cancels and waits for the thread, emits nothing

    // Starts preparing into a new prepared report (the previous one is
    // released when nobody holds it any more).
    void start(Work work, page::PageStore::Mode mode = page::PageStore::Mode::Memory);
    void cancel();
    bool isRunning() const;
    // Blocks until the work has ended and delivers its end (finished()), so
    // diagnostics() is valid after it (tests, printing from the command line).
    void wait();

    std::shared_ptr<page::PreparedReport> preparedReport() const { return m_report; }
    // Valid after finished().
    const Diagnostics& diagnostics() const { return m_diagnostics; }

signals:
    // Emitted on the thread this object lives in, a poll after the pages came.
    void pagesAdded(int count);
    void finished(bool ok, bool cancelled);

private:
    void poll();
    void join();

    std::shared_ptr<page::PreparedReport> m_report;
    std::thread m_thread;
    QTimer m_poll;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    // Written by the worker before m_done; read after the join.
    bool m_ok = false;
    Diagnostics m_workDiagnostics;
    int m_announced = 0;
    Diagnostics m_diagnostics;
};

} // namespace sestava::preview
