#pragma once
// The process's peak resident memory so far, for the script memory bound.

namespace sestava::script {

// In KiB; -1 where the platform does not tell (the bound is then not applied).
long long peakResidentKb();

} // namespace sestava::script
