#include "cli/exit_codes.h"

namespace sestava::cli {

ExitCode exitCodeFor(const Diagnostics& diagnostics)
{
    // The first error is the cause; later ones often follow from it.
    for (const Diagnostic& d : diagnostics.items()) {
        if (d.severity != Severity::Error)
            continue;
        switch (d.kind) {
        case FaultKind::Template: return ExitTemplate;
        case FaultKind::Data: return ExitData;
        case FaultKind::Output: return ExitOutput;
        }
    }
    return ExitOk;
}

} // namespace sestava::cli
