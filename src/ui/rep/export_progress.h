#pragma once
// A progress dialog with a cancel button for an export running on the UI
// thread; without a parent it shows nothing and never cancels.

#include <QProgressDialog>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace sestava::rep {

class ExportProgress {
public:
    ExportProgress(QWidget* parent, const QString& title);
    ~ExportProgress();

    // For the writers: (page, total) -> false when the user cancelled.
    std::function<bool(int, int)> callback();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace sestava::rep
