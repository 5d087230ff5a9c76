#pragma once
// Asks the user for a connection's password while a report is prepared. The
// fill runs on a worker thread, so the dialog is shown on the UI thread and
// the worker waits for the answer. The password is held only for the call.

#include "data/data_environment.h"

#include <QObject>

class QWidget;

namespace sestava::rep {

class PasswordPrompt : public QObject, public data::PasswordProvider {
    Q_OBJECT
public:
    // Lives on the UI thread; `parent` owns the dialog.
    explicit PasswordPrompt(QWidget* parent);

    std::optional<QString> password(const Connection& connection) override;

private:
    std::optional<QString> ask(const QString& connectionName, const QString& user, const QString& host);
    QWidget* m_parent;
};

} // namespace sestava::rep
