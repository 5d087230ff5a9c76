#include "rep/password_prompt.h"

#include "fill/main_thread_work.h"
#include "model/data_items.h"

#include <QInputDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace sestava::rep {

PasswordPrompt::PasswordPrompt(QWidget* parent) : m_parent(parent) {}

std::optional<QString> PasswordPrompt::password(const Connection& connection)
{
    const QString name = connection.name();
    const QString user = connection.user;
    const QString host = connection.host;
    // Through the main thread's work queue, which a GUI thread joining the
    // fill (a preview closing) still runs: a blocking queued call would wait
    // for it for ever.
    std::optional<QString> answer;
    if (!runOnMainThread([&] { answer = ask(name, user, host); }))
        return std::nullopt;
    return answer;
}

std::optional<QString> PasswordPrompt::ask(const QString& connectionName, const QString& user, const QString& host)
{
    bool ok = false;
    const QString where = host.isEmpty() ? connectionName : u"%1 (%2)"_s.arg(connectionName, host);
    const QString text = QInputDialog::getText(
        m_parent, u"Heslo k databázi"_s,
        u"Připojení %1 potřebuje heslo uživatele %2:"_s.arg(where, user.isEmpty() ? u"?"_s : user),
        QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace sestava::rep
