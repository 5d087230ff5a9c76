#include "script/script_watchdog.h"

#include <algorithm>
#include <chrono>

namespace sestava::script {

ScriptWatchdog::ScriptWatchdog(QJSEngine& engine) : m_engine(engine) {}

ScriptWatchdog::~ScriptWatchdog()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScriptWatchdog::setTimeoutMs(int ms)
{
    m_timeoutMs.store(std::max(1, ms));
    m_wake.notify_all();
}

void ScriptWatchdog::begin()
{
    if (m_depth++ > 0)
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { watch(); });
    m_call.fetch_add(1);
    m_active.store(true);
}

bool ScriptWatchdog::end()
{
    if (--m_depth > 0)
        return false;
    // Under the lock, so the watchdog cannot interrupt after this point and
    // leave the flag set for the next call.
    std::lock_guard lock(m_mutex);
    m_active.store(false);
    const bool interrupted = m_engine.isInterrupted();
    if (interrupted)
        m_engine.setInterrupted(false);
    return interrupted;
}

void ScriptWatchdog::watch()
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t seenCall = 0;
    Clock::time_point seenSince = Clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        const int timeout = m_timeoutMs.load();
        const auto tick = std::chrono::milliseconds(std::clamp(timeout / 10, 1, 100));
        m_wake.wait_for(lock, tick);
        if (m_stop)
            break;
        if (!m_active.load()) {
            seenCall = 0;
            continue;
        }
        const std::uint64_t call = m_call.load();
        const auto now = Clock::now();
        if (call != seenCall) {
            seenCall = call;
            seenSince = now;
        } else if (now - seenSince >= std::chrono::milliseconds(timeout)) {
            m_engine.setInterrupted(true);
        }
    }
}

} // namespace sestava::script
