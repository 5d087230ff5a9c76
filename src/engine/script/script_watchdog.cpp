/*
 * Bounds the time and memory a script call may use and lets a cancel flag stop it. The calling
 * thread brackets each entry into the engine with begin() and end(), while a thread started by the
 * first begin() wakes on a short tick and checks the flag, the memory count and the age of the
 * call. Both sides meet in m_reason, which is read and written under m_mutex: the first reason set
 * stands until the outermost end() takes it. Each begin() needs its end().
 */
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
        // Set under the lock, so the thread cannot test m_stop, miss the notification and sleep
        // out another tick.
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

namespace {

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool ScriptWatchdog::overMemoryLimit()
{
    const long long peak = peakResidentKb();
    const long long now = nowNs();
    long long scriptNs = m_scriptNs.load();
    if (m_active.load())
        scriptNs += std::max(0LL, now - m_callStartNs.load());
    // The first look has no earlier peak (-1) and only sets the baseline. After that, growth of
    // 1000 KiB over 100 ms, 40 ms of them in calls, counts as 400 KiB.
    if (peak >= 0 && m_lastPeakKb >= 0 && now > m_lastNs && peak > m_lastPeakKb) {
        const double share = std::clamp(double(scriptNs - m_lastScriptNs) / double(now - m_lastNs), 0.0, 1.0);
        m_countedKb += static_cast<long long>(double(peak - m_lastPeakKb) * share);
    }
    m_lastPeakKb = peak;
    m_lastNs = now;
    m_lastScriptNs = scriptNs;
    // Nothing clears this flag again, so once the limit is passed begin() interrupts later calls
    // too.
    if (m_countedKb > m_limitKb.load())
        m_overMemory.store(true);
    return m_overMemory.load();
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
    // A nested entry keeps the outer call's number and start time, so it gets no fresh timeout.
    if (m_depth++ > 0)
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { watch(); });
    // Start time and call number are stored before m_active, so a thread that sees the call active
    // also sees its own values.
    m_callStartNs.store(nowNs());
    m_call.fetch_add(1);
    m_active.store(true);
    if (cancelRequested() || m_overMemory.load()) {
        std::lock_guard lock(m_mutex);
        interrupt(cancelRequested() ? Interruption::Cancel : Interruption::Memory);
    }
}

Interruption ScriptWatchdog::end()
{
    // Under the lock, so the watchdog cannot interrupt after this point and
    // leave the flag set for the next call.
    std::lock_guard lock(m_mutex);
    if (--m_depth > 0)
        return m_reason;
    m_scriptNs.fetch_add(std::max(0LL, nowNs() - m_callStartNs.load()));
    m_active.store(false);
    if (m_reason == Interruption::None && m_overMemory.load())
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
        // 5000 ms gives 500, clamped to 100 ms; 200 ms gives 20 ms.
        const auto tick = std::chrono::milliseconds(std::clamp(timeout / 10, 1, 100));
        m_wake.wait_for(lock, tick);
        if (m_stop)
            break;
        // Memory is looked at between calls too, so that what grows there
        // is seen as not the scripts'.
        const bool overMemory = overMemoryLimit();
        if (!m_active.load()) {
            seenCall = 0;
            continue;
        }
        if (cancelRequested()) {
            interrupt(Interruption::Cancel);
            continue;
        }
        if (overMemory) {
            interrupt(Interruption::Memory);
            continue;
        }
        const std::uint64_t call = m_call.load();
        const auto now = Clock::now();
        // The timeout runs from the first tick that sees the call, so it strikes slightly late.
        if (call != seenCall) {
            seenCall = call;
            seenSince = now;
        } else if (now - seenSince >= std::chrono::milliseconds(timeout)) {
            interrupt(Interruption::Timeout);
        }
    }
}

} // namespace sestava::script
