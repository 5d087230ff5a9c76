#pragma once
// Interrupts a script that runs too long, takes too much memory or is
// cancelled. A helper thread looks a few times per timeout (at least ten
// times a second) at the call in progress and interrupts the JS engine
// (QJSEngine::setInterrupted is meant to be called from another thread):
// - the same call still runs after the timeout;
// - the cancel flag (Ctrl+C, the preview's cancel) is set;
// - the scripts' memory passed the limit. Each look the thread takes how
//   much the process's peak resident memory grew since the last look and
//   counts the share of it that matches the share of that time spent in
//   script calls (all of it while a script runs on, none between calls),
//   so pages and data filled between calls do not count.
// Starting and ending a call costs two clock reads, a few atomic stores and
// one uncontended lock, cheap enough for every row.

#include <QJSEngine>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sestava::script {

enum class Interruption { None, Timeout, Cancel, Memory };

class ScriptWatchdog {
public:
    explicit ScriptWatchdog(QJSEngine& engine);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    void setTimeoutMs(int ms);
    int timeoutMs() const { return m_timeoutMs.load(); }
    void setMemoryLimitMb(int mb);
    int memoryLimitMb() const { return int(m_limitKb.load() / 1024); }
    // Not owned; nullptr for none.
    void setCancelFlag(const std::atomic<bool>* cancel);
    bool cancelRequested() const;

    // Around every entry into JS; end() tells why the entry was interrupted
    // and clears the engine's interrupt so the next call runs. A nested
    // entry reports the interruption without clearing it.
    void begin();
    Interruption end();

private:
    void watch();
    void interrupt(Interruption why); // with m_mutex held
    // One look at the memory; true once the scripts' share passed the limit.
    bool overMemoryLimit();

    QJSEngine& m_engine;
    std::atomic<int> m_timeoutMs{5000};
    std::atomic<long long> m_limitKb{1024LL * 1024};
    std::atomic<const std::atomic<bool>*> m_cancel{nullptr};
    std::atomic<std::uint64_t> m_call{0};
    std::atomic<bool> m_active{false};
    int m_depth = 0; // calls nest when a handler's code runs an expression

    // Time spent in calls (ns, the current one up to m_callStartNs), and
    // the memory counted against the scripts (KiB, the watchdog's own).
    std::atomic<long long> m_scriptNs{0};
    std::atomic<long long> m_callStartNs{0};
    std::atomic<bool> m_overMemory{false};
    // The watchdog thread's own: what it counted, and its last look.
    long long m_countedKb = 0;
    long long m_lastPeakKb = -1;
    long long m_lastNs = 0;
    long long m_lastScriptNs = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Interruption m_reason = Interruption::None; // of the current call
    bool m_stop = false;
    std::thread m_thread; // started with the first call
};

} // namespace sestava::script
