#pragma once
// Runs one data read off the GUI thread and hands its result back there, so
// that a slow server or a password prompt never freezes the designer. One
// read at a time; a read asked for while one runs is refused.

#include "designer/data/data_preview.h"

#include <QObject>

#include <functional>

class QThread;

namespace sestava::designer {

class PreviewRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Waits for a read still running.
    ~PreviewRunner() override;

    bool isRunning() const { return m_thread != nullptr; }
    // False when a read is still running.
    bool start(std::function<DataPreview()> read);

signals:
    void finished(const sestava::designer::DataPreview& result);

private:
    QThread* m_thread = nullptr;
};

} // namespace sestava::designer
