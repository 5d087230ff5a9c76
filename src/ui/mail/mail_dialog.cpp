/*
 * Builds the mail dialog from stored entries and a password, and hands the edited values back
 * through entries(), password() and rememberPassword(). The password travels apart from the
 * entries, so code that stores the entries does not get it. Pressing the send button runs
 * accept(), which asks problem() and closes the dialog only when nothing is wrong. The dialog
 * itself sends and stores nothing; that is left to its caller.
 */
#include "mail/mail_dialog.h"

#include "export/mail/mail_message.h"
#include "icons/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sestava::mail {

using namespace Qt::StringLiterals;

namespace {

// The parent owns the edit. The object name makes the field reachable with findChild().
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& text, const QString& placeholder = {})
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

MailDialog::MailDialog(QWidget* parent, const std::vector<FormatChoice>& formats, const MailEntries& entries,
                       const QString& password, bool canRememberPassword)
    : QDialog(parent)
{
    setWindowTitle(u"Odeslat sestavu e-mailem"_s);
    setWindowIcon(icons::icon(u"mail"_s));

    auto* message = new QGroupBox(u"Zpráva"_s, this);
    auto* messageForm = new QFormLayout(message);
    m_to = lineEdit(message, u"to"_s, entries.to, u"jmeno@firma.cz; další adresy oddělte čárkou"_s);
    m_cc = lineEdit(message, u"cc"_s, entries.cc);
    m_subject = lineEdit(message, u"subject"_s, entries.subject);
    m_body = new QPlainTextEdit(entries.body, message);
    m_body->setObjectName(u"body"_s);
    m_format = new QComboBox(message);
    m_format->setObjectName(u"format"_s);
    for (const FormatChoice& f : formats)
        m_format->addItem(f.caption, f.id);
    // findData() gives -1 for a format that is no longer offered; the first one is then selected.
    m_format->setCurrentIndex(std::max(0, m_format->findData(entries.format)));
    messageForm->addRow(u"&Komu:"_s, m_to);
    messageForm->addRow(u"Ko&pie:"_s, m_cc);
    messageForm->addRow(u"&Předmět:"_s, m_subject);
    messageForm->addRow(u"&Text zprávy:"_s, m_body);
    messageForm->addRow(u"&Formát přílohy:"_s, m_format);

    auto* account = new QGroupBox(u"Účet pro odesílání (SMTP)"_s, this);
    auto* accountForm = new QFormLayout(account);
    m_from = lineEdit(account, u"from"_s, entries.from, u"Jana Nová <jana@firma.cz>"_s);
    m_server = lineEdit(account, u"server"_s, entries.server, u"smtp.firma.cz"_s);
    m_port = new QSpinBox(account);
    m_port->setObjectName(u"port"_s);
    // The range must be set before the value, because a spin box clamps to its current range,
    // which starts as 0 to 99: port 587 would otherwise become 99.
    m_port->setRange(1, 65535);
    m_port->setValue(entries.port);
    m_user = lineEdit(account, u"user"_s, entries.user, u"prázdné: bez přihlášení"_s);
    m_password = lineEdit(account, u"password"_s, password);
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(u"Zapamatovat heslo v klíčence systému"_s, account);
    m_remember->setObjectName(u"rememberPassword"_s);
    // Ticked at the start only when a password was handed in and a key ring can keep it, so
    // remembering a new password needs the user's own tick.
    m_remember->setChecked(canRememberPassword && !password.isEmpty());
    m_remember->setEnabled(canRememberPassword);
    if (!canRememberPassword)
        m_remember->setToolTip(u"Klíčenka systému neběží: heslo se nikam neuloží a příště je zadáte znovu."_s);
    accountForm->addRow(u"&Odesílatel:"_s, m_from);
    accountForm->addRow(u"&Server:"_s, m_server);
    accountForm->addRow(u"Po&rt:"_s, m_port);
    accountForm->addRow(u"&Uživatel:"_s, m_user);
    accountForm->addRow(u"&Heslo:"_s, m_password);
    accountForm->addRow(QString(), m_remember);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"&Odeslat"_s);
    buttons->button(QDialogButtonBox::Ok)->setIcon(icons::icon(u"mail"_s));
    buttons->button(QDialogButtonBox::Cancel)->setText(u"&Zrušit"_s);
    // This is the checking accept() below; Cancel closes the dialog without a check.
    connect(buttons, &QDialogButtonBox::accepted, this, &MailDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MailDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(account);
    layout->addWidget(buttons);
}

MailEntries MailDialog::entries() const
{
    MailEntries e;
    // Address, server and user fields are trimmed, so one holding only spaces counts as empty in
    // problem(). Subject and text stay as typed.
    e.to = m_to->text().trimmed();
    e.cc = m_cc->text().trimmed();
    e.subject = m_subject->text();
    e.body = m_body->toPlainText();
    // The id given to addItem(), not the visible caption; an empty string if no formats were
    // offered.
    e.format = m_format->currentData().toString();
    e.server = m_server->text().trimmed();
    e.port = m_port->value();
    e.user = m_user->text().trimmed();
    e.from = m_from->text().trimmed();
    return e;
}

QString MailDialog::password() const
{
    // Not trimmed, since spaces may belong to a password.
    return m_password->text();
}

bool MailDialog::rememberPassword() const
{
    return m_remember->isEnabled() && m_remember->isChecked();
}

// Checks in a fixed order and returns the first problem found: sender, recipients and subject
// through checkMessage(), then the server, then the login. The text and the attachment play no
// part in it.
QString MailDialog::problem() const
{
    const MailEntries e = entries();
    exporting::MailMessage m;
    m.from = e.from;
    m.to = e.to;
    m.cc = e.cc;
    m.subject = e.subject;
    exporting::MailEnvelope envelope;
    QString error;
    if (!exporting::checkMessage(m, &envelope, &error))
        return error;
    if (e.server.isEmpty())
        return u"Zadejte poštovní server (SMTP)."_s;
    // An empty user means sending without a login, so a password alone is refused, while a user
    // without a password passes.
    if (!password().isEmpty() && e.user.isEmpty())
        return u"Heslo bez uživatele nelze použít: zadejte uživatele."_s;
    return {};
}

void MailDialog::accept()
{
    const QString why = problem();
    if (!why.isEmpty()) {
        // Returning without the base accept() keeps the dialog open with everything typed still in
        // place.
        QMessageBox::warning(this, windowTitle(), why);
        return;
    }
    QDialog::accept();
}

} // namespace sestava::mail
