#pragma once
// Time since the process started (close enough: main() starts it first), so
// that `--stats` reports when page 1 was ready as a user would measure it.

#include <QtGlobal>

namespace sestava::cli {

void startRunClock();
double runClockMs();

} // namespace sestava::cli
