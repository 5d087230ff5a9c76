#pragma once
// Ctrl+C (SIGINT) and SIGTERM stop a run cleanly: the fill and the writer
// check this flag, so the output file is discarded instead of left half
// written.

#include <atomic>

namespace sestava::cli {

// Installs the handlers; call once at start.
void installInterruptHandlers();
// Set by the handlers; the fill's cancel flag points here.
std::atomic<bool>& interruptRequested();

} // namespace sestava::cli
