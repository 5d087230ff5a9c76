#include "script/script_watchdog.h"

#include "script/process_memory.h"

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

void ScriptWatchdog::setMemoryLimitMb(int mb)
{
    m_limitKb.store(std::max(1LL, static_cast<long long>(mb)) * 1024);
}

void ScriptWatchdog::setCancelFlag(const std::atomic<bool>* cancel)
{
    m_cancel.store(cancel);
}

bool ScriptWatchdog::cancelRequested() const
{
    const std::atomic<bool>* cancel = m_cancel.load();
    return cancel && cancel->load(std::memory_order_relaxed);
}

bool ScriptWatchdog::overMemoryLimit() const
{
    const long long peak = peakResidentKb();
    if (peak < 0)
        return false;
    return m_grownKb.load() + (peak - m_peakAtBeginKb.load()) > m_limitKb.load();
}

void ScriptWatchdog::interrupt(Interruption why)
{
    if (m_reason != Interruption::None)
        return;
    m_reason = why;
    m_engine.setInterrupted(true);
}

void ScriptWatchdog::begin()
{
    if (m_depth++ > 0)
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { watch(); });
    m_peakAtBeginKb.store(peakResidentKb());
    m_call.fetch_add(1);
    m_active.store(true);
    if (cancelRequested()) {
        std::lock_guard lock(m_mutex);
        interrupt(Interruption::Cancel);
    }
}

Interruption ScriptWatchdog::end()
{
    // Under the lock, so the watchdog cannot interrupt after this point and
    // leave the flag set for the next call.
    std::lock_guard lock(m_mutex);
    if (--m_depth > 0)
        return m_reason;
    m_active.store(false);
    const long long peak = peakResidentKb();
    if (peak >= 0) {
        m_grownKb.fetch_add(std::max(0LL, peak - m_peakAtBeginKb.load()));
        m_peakAtBeginKb.store(peak);
    }
    if (m_reason == Interruption::None && m_grownKb.load() > m_limitKb.load())
        m_reason = Interruption::Memory;
    const Interruption why = m_reason;
    m_reason = Interruption::None;
    if (m_engine.isInterrupted())
        m_engine.setInterrupted(false);
    return why;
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
        if (cancelRequested()) {
            interrupt(Interruption::Cancel);
            continue;
        }
        if (overMemoryLimit()) {
            interrupt(Interruption::Memory);
            continue;
        }
        const std::uint64_t call = m_call.load();
        const auto now = Clock::now();
        if (call != seenCall) {
            seenCall = call;
            seenSince = now;
        } else if (now - seenSince >= std::chrono::milliseconds(timeout)) {
            interrupt(Interruption::Timeout);
        }
    }
}

} // namespace sestava::script
