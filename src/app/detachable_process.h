#pragma once

#include <QProcess>

namespace stitkar2 {

// A process that can be left running: QProcess ends its program when it is
// destroyed, unless detach() has declared the program no longer ours to wait for.
class DetachableProcess : public QProcess
{
public:
    void detach() { setProcessState(QProcess::NotRunning); }
};

} // namespace stitkar2
