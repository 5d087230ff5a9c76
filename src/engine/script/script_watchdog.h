#pragma once
// Interrupts a script that runs too long. A helper thread looks a few times
// per timeout at the call in progress; when the same call is still running
// after the timeout it interrupts the JS engine (QJSEngine::setInterrupted is
// meant to be called from another thread). Starting and ending a call costs
// two atomic stores and one uncontended lock, cheap enough for every row.

#include <QJSEngine>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sestava::script {

class ScriptWatchdog {
public:
    explicit ScriptWatchdog(QJSEngine& engine);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    void setTimeoutMs(int ms);
    int timeoutMs() const { return m_timeoutMs.load(); }

    // Around every call into JS; end() tells whether the call was
    // interrupted, and clears the engine's interrupt so the next call runs.
    void begin();
    bool end();

private:
    void watch();

    QJSEngine& m_engine;
    std::atomic<int> m_timeoutMs{5000};
    std::atomic<std::uint64_t> m_call{0};
    std::atomic<bool> m_active{false};
    int m_depth = 0; // calls nest when a handler's code runs an expression

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread; // started with the first call
};

} // namespace sestava::script
