/*
 * Words the two password questions, for a database connection and for an encrypted template, and
 * sends both through ask, which shows the input dialog on the main thread and brings the answer
 * back to the caller.
 */
#include "rep/password_prompt.h"

#include "fill/main_thread_work.h"
#include "model/data_items.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace sestava::rep {

PasswordPrompt::PasswordPrompt(QWidget* parent) : m_parent(parent) {}

std::optional<QString> PasswordPrompt::password(const Connection& connection)
{
    // The host is added in brackets only when the connection has one.
    const QString where = connection.host.isEmpty() ? connection.name()
                                                    : u"%1 (%2)"_s.arg(connection.name(), connection.host);
    return ask(u"Heslo k databázi"_s, u"Připojení %1 potřebuje heslo uživatele %2:"_s.arg(
                                          where, connection.user.isEmpty() ? u"?"_s : connection.user));
}

std::optional<QString> PasswordPrompt::templatePassword(const QString& fileName, bool retry)
{
    const QString label = retry ? u"Heslo nebylo správné. Zadejte znovu heslo k šabloně %1:"_s
                                : u"Šablona %1 je zašifrovaná. Zadejte heslo k ní:"_s;
    return ask(u"Heslo k šabloně"_s, label.arg(fileName));
}

std::optional<QString> PasswordPrompt::ask(const QString& title, const QString& label)
{
    // Through the main thread's work queue, which a GUI thread joining the
    // fill (a preview closing) still runs: a blocking queued call would wait
    // for it for ever.
    std::optional<QString> answer;
    // The lambda writes to locals of this call by reference, so it has to finish before ask
    // returns.
    const bool ran = runOnMainThread([&] {
        bool ok = false;
        const QString text = QInputDialog::getText(m_parent ? m_parent : QApplication::activeWindow(), title, label,
                                                   QLineEdit::Password, QString(), &ok);
        // Confirming an empty field gives an empty string, which differs from the nullopt of a
        // cancelled dialog.
        if (ok)
            answer = text;
    });
    // A question that could not be shown looks like a cancelled one to the caller.
    if (!ran)
        return std::nullopt;
    return answer;
}

} // namespace sestava::rep
