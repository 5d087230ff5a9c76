#pragma once
// One dialog page of a template as a modal dialog: its controls where the
// template puts them, Tab in the template's order, Enter to confirm and Esc
// to cancel. A required control left empty keeps the page open and says so
// on the page itself.

#include "dialogs/control_widgets.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;

namespace sestava {
class DialogPage;
namespace run {
class DialogEvents;
}
} // namespace sestava

namespace sestava::dialogs {

class DialogPageWindow : public QDialog {
    Q_OBJECT
public:
    DialogPageWindow(DialogPage& page, run::DialogEvents& events, const QString& fallbackTitle, QWidget* parent);
    ~DialogPageWindow() override;

    // Confirms the page unless a required value is missing (then it names it).
    void tryAccept();
    // A handler failed: the page was closed as cancelled.
    bool failed() const { return m_failed; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed(DialogControl& control);
    void clicked(DialogControl& control);
    void afterHandler(bool ok);
    void loadAll();

    DialogPage& m_page;
    run::DialogEvents& m_events;
    std::vector<std::unique_ptr<ControlWidget>> m_widgets;
    QLabel* m_message = nullptr;
    bool m_failed = false;
    // Loading the widgets again after a handler must not report their changes.
    bool m_loading = false;
};

} // namespace sestava::dialogs
