#pragma once
// Work that only the application's main thread may do (Qt widgets: the
// chart renderer draws with them), asked for by a fill on a worker thread.
// The worker posts the work to the main thread's event loop and waits for
// it. A main thread that blocks waiting for a worker (joining a fill) runs
// such work meanwhile through runMainThreadWorkUntil, so that neither waits
// for the other for ever.

#include <atomic>
#include <functional>

namespace sestava {

// Runs `work` on the main thread and returns once it has run: at once when
// called there, else through the event loop or a waiting main thread. False,
// without running it, when there is no application object to run it.
bool runOnMainThread(const std::function<void()>& work);

// For the main thread while it waits for a worker: runs what the worker
// posts until `done` is true. Elsewhere it only waits.
void runMainThreadWorkUntil(const std::atomic<bool>& done);

} // namespace sestava
