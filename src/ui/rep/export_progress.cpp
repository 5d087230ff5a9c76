/*
 * Wraps an optional progress dialog and hands the export a callback that updates it and reports
 * cancelling.
 */
#include "rep/export_progress.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace sestava::rep {

ExportProgress::ExportProgress(QWidget* parent, const QString& title)
{
    if (!parent)
        return;
    m_dialog = std::make_unique<QProgressDialog>(u"Exportuji stránky…"_s, u"Zrušit"_s, 0, 0, parent);
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500); // short exports finish before it would show
}

ExportProgress::~ExportProgress() = default;

std::function<bool(int, int)> ExportProgress::callback()
{
    // With no dialog the callback is an empty std::function, so it must be tested before it is
    // called.
    if (!m_dialog)
        return {};
    // The callback borrows the dialog and must not outlive this object.
    QProgressDialog* dialog = m_dialog.get();
    return [dialog](int page, int total) {
        dialog->setMaximum(total);
        dialog->setValue(page);
        dialog->setLabelText(u"Exportuji stránku %1 z %2…"_s.arg(page).arg(total));
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

} // namespace sestava::rep
