#pragma once
// The Czech words for a failed write, the same wherever a file is written.

#include <QString>

namespace sestava::output {

// True for the errors that mean there is no room left (disk, quota, device).
bool isNoSpace(int errorNumber);

// "Na disku (zařízení) s „PATH“ není místo…" for a full disk, else what the
// system says about `errorNumber` with the path.
QString writeErrorText(int errorNumber, const QString& path);

} // namespace sestava::output
