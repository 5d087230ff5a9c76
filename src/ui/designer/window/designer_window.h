#pragma once
// The designer's window on one template: menus and toolbars (file, edit,
// insert, bands, arrange, view), the toolbox of every object kind, a tab per
// page (the code page, the dialog pages, the report pages), the check pane,
// and the file commands with their prompts. Closing with unsaved changes
// asks whether to save; a recovery copy is kept while changes are unsaved.

#include "designer/file/recovery_store.h"
#include "designer/window/designer_settings.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTimer;

namespace sestava {
class Band;
class Report;
class ReportItem;
} // namespace sestava

namespace sestava::designer {

class DesignerDocument;
class PageView;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    DesignerWindow(Report& report, DesignerSettings settings, DesignerHooks hooks, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    DesignerDocument& document() const { return *m_document; }
    // The view of the report page shown now, or nullptr on another tab.
    PageView* currentPageView() const;
    QTabWidget* pageTabs() const { return m_tabs; }
    QListWidget* checkPane() const { return m_checkList; }
    const DesignerSettings& settings() const { return m_settings; }

    // Saves to the template's file (asks for one when it has none); false
    // when nothing was saved (cancelled or failed, the failure shown).
    bool save();
    bool saveAs(const QString& path);
    // Lists what `sestava check` finds in the check pane.
    void runCheck();
    // Lists `diagnostics` (a load's) in the check pane.
    void listDiagnostics(const Diagnostics& diagnostics);
    // When a recovery copy of this template is left from a crash, asks
    // whether to restore it (yes: restores it; no: drops it).
    void offerRecovery();
    // Writes the recovery copy now (the timer does this every few minutes).
    void writeRecoveryCopy();
    // Loads the recovery copy of the template into the editor (it then
    // counts as changed); false when there is none.
    bool restoreRecoveryCopy();
    // Inserts an object of kind `element` into `band` (or the selected band)
    // with the defaults of new objects; returns it or nullptr.
    ReportItem* insertObject(const QString& element, Band* band = nullptr);

    // The window's layout, to keep in the settings store.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray& layout);

signals:
    // Emitted when a template was saved under `path` (recent files).
    void saved(const QString& path);
    // The window was closed (after the unsaved-changes question).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addPanels();
    // A password for saving an encrypted template again, typed twice; false
    // when cancelled or the two differ.
    bool askNewPassword(QString* password);
    void buildActions();
    void buildInsertActions(QMenu* menu, QToolBar* toolbox);
    void buildBandActions(QMenu* menu);
    void buildArrangeActions(QMenu* menu);
    void rebuildTabs();
    void updateTitle();
    void updateActions();
    Band* targetBand() const;
    void addBand(int type);
    void showError(const QString& text);
    void copySelection();
    void paste();
    void openTemplate();
    void newReport();
    // Asks save / discard / cancel when there are unsaved changes; false for cancel.
    bool confirmDiscard();
    void showPreview();
    void jumpToDiagnostic(int row);
    void replaceReport();

    DesignerSettings m_settings;
    DesignerHooks m_hooks;
    DesignerDocument* m_document;
    RecoveryStore m_recovery;
    QString m_recoveryKey;
    QTabWidget* m_tabs;
    QPlainTextEdit* m_script = nullptr;
    QListWidget* m_checkList;
    std::vector<Diagnostic> m_checked;
    QTimer* m_autosave;
    QList<QAction*> m_selectionActions;
    QList<QAction*> m_groupActions;
    QAction* m_paste = nullptr;
};

} // namespace sestava::designer
