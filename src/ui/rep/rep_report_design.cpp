// The report object's designer: DesignReport and what the designer may ask
// of the report object (a preview, a check of the template as it is now).

#include "designer/window/designer_window.h"
#include "rep/rep_designer.h"
#include "rep/password_prompt.h"
#include "rep/rep_report.h"
#include "run/report_run.h"

#include <QApplication>
#include <QEventLoop>

namespace sestava::rep {

void TrepReport::DesignReport(bool Modal, bool MDIChild)
{
    Q_UNUSED(MDIChild); // no multi-document frames here
    const TrepDesigner* component = parent() ? parent()->findChild<TrepDesigner*>() : nullptr;
    const TrepDesigner defaults(nullptr);
    const TrepDesigner& settings = component ? *component : defaults;
    const designer::DesignerSettings designerSettings = settings.designerSettings();
    // An emptied report (a name that is no file) starts as a new report.
    if (m_report->pages().empty() && m_report->fileName().isEmpty() && m_report->dialogPages().empty())
        designer::applyNewReportDefaults(*m_report, designerSettings.defaults);

    designer::DesignerHooks hooks;
    hooks.preview = [this] {
        // The template in the designer is no longer the file that was loaded:
        // it runs as it stands now.
        m_loadDiagnostics.clear();
        ShowReport(true);
    };
    hooks.check = [this] {
        run::ReportRun run(*m_report);
        run.check(runOptions());
        return run.diagnostics();
    };

    // The data panel's connections ask for their passwords as a preview's do.
    auto* passwords = new PasswordPrompt(qobject_cast<QWidget*>(parent()));
    hooks.passwords = passwords;
    auto* window = new designer::DesignerWindow(*m_report, designerSettings, std::move(hooks),
                                                qobject_cast<QWidget*>(parent()));
    connect(window, &QObject::destroyed, [passwords] { delete passwords; });
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    TrepDesigner::restoreWindow(IniFile, *window);
    window->listDiagnostics(m_loadDiagnostics);
    const QString iniFile = IniFile;
    connect(window, &designer::DesignerWindow::saved, window,
            [iniFile](const QString& path) { TrepDesigner::addRecentFile(iniFile, path); });
    connect(window, &designer::DesignerWindow::closed, window,
            [window, iniFile] { TrepDesigner::saveWindow(iniFile, *window); });
    QEventLoop loop;
    if (Modal) {
        connect(window, &designer::DesignerWindow::closed, &loop, &QEventLoop::quit);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    if (Modal)
        window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->offerRecovery();
    emit designerOpened(window);
    if (!Modal)
        return;
    loop.exec();
    // The prepared pages were of the template before the edit.
    m_prepared.reset();
    m_run.reset();
}

} // namespace sestava::rep
