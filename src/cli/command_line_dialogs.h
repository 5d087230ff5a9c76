#pragma once
// Dialog pages in batch runs: nothing is shown. Each control takes its value
// from -p CONTROL=VALUE, else keeps the one it starts with (its template
// value, or the -p value of the variable it sets); a page with a required
// control left empty, or a value the control cannot take, is not confirmed
// and every such control is named on stderr.

#include "cli/parameters.h"
#include "run/dialog_host.h"

namespace sestava::cli {

class CommandLineDialogs : public run::DialogHost {
public:
    explicit CommandLineDialogs(NamedValues controls);
    Answer show(DialogPage& page, run::DialogEvents& events) override;

private:
    NamedValues m_controls;
};

} // namespace sestava::cli
