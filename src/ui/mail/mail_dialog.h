#pragma once
// The Czech dialog of the mail export: recipients, subject, text, the
// attachment's format and the SMTP account.

#include "mail/mail_entries.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace sestava::mail {

struct FormatChoice {
    QString id;      // "pdf"
    QString caption; // "PDF soubor"
};

class MailDialog : public QDialog {
    Q_OBJECT
public:
    // `canRememberPassword`: a key ring runs, so the password may be kept there.
    MailDialog(QWidget* parent, const std::vector<FormatChoice>& formats, const MailEntries& entries,
               const QString& password, bool canRememberPassword);

    MailEntries entries() const;
    QString password() const;
    bool rememberPassword() const;

    // Checks the entries as the sender will; Czech message, empty when they are fine.
    QString problem() const;

public slots:
    void accept() override; // only with entries that can be sent

private:
    QLineEdit* m_to;
    QLineEdit* m_cc;
    QLineEdit* m_subject;
    QPlainTextEdit* m_body;
    QComboBox* m_format;
    QLineEdit* m_server;
    QSpinBox* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QLineEdit* m_from;
};

} // namespace sestava::mail
