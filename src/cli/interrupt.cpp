/*
 * Records SIGINT and SIGTERM in one global flag, which long-running work polls.
 */
#include "cli/interrupt.h"

#include <csignal>

namespace sestava::cli {

namespace {
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onInterrupt(int)
{
    // Relaxed order is enough: the flag publishes no other data. A handler may do little more than
    // such a lock-free store.
    g_interrupted.store(true, std::memory_order_relaxed);
}
} // namespace

void installInterruptHandlers()
{
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

std::atomic<bool>& interruptRequested()
{
    return g_interrupted;
}

} // namespace sestava::cli
