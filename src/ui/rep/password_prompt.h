#pragma once
// Asks the user for a password: a connection's while a report is prepared,
// or an encrypted template's while it is loaded. The fill runs on a worker
// thread, so the dialog is shown on the UI thread and the worker waits for
// the answer. The password is held only for the call.

#include "data/data_environment.h"
#include "io/template_crypter.h"

#include <QObject>

class QWidget;

namespace sestava::rep {

class PasswordPrompt : public QObject, public data::PasswordProvider, public io::TemplatePasswordProvider {
    Q_OBJECT
public:
    // Lives on the UI thread; `parent` owns the dialog (nullptr: the window
    // active when the question comes).
    explicit PasswordPrompt(QWidget* parent);

    std::optional<QString> password(const Connection& connection) override;
    std::optional<QString> templatePassword(const QString& fileName, bool retry) override;

private:
    // Shows the dialog on the UI thread, also when called from another one.
    std::optional<QString> ask(const QString& title, const QString& label);
    QWidget* m_parent;
};

} // namespace sestava::rep
