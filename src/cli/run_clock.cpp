/*
 * Times the run with one function-local static timer, which startRunClock() must start before
 * runClockMs() reads it.
 */
#include "cli/run_clock.h"

#include <QElapsedTimer>

namespace sestava::cli {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer timer;
    return timer;
}
} // namespace

void startRunClock()
{
    clock().start();
}

double runClockMs()
{
    return double(clock().nsecsElapsed()) / 1e6;
}

} // namespace sestava::cli
