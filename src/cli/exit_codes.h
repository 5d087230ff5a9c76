#pragma once
// Exit codes of the command-line tool: scripts tell the kind of failure apart
// by them.

#include "model/diagnostics.h"

namespace sestava::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 2,
    ExitTemplate = 3,
    ExitData = 4,
    ExitOutput = 5,
    // A dialog page or an asked variable lacks a value, or it was cancelled.
    ExitDialog = 6,
    ExitInterrupted = 130, // 128 + SIGINT, as shells report it
};

// The code for the first error among the diagnostics; ExitOk when none.
ExitCode exitCodeFor(const Diagnostics& diagnostics);

} // namespace sestava::cli
