#pragma once
// The mail export component: the report attached in a chosen format and sent
// over SMTP, after the Czech mail dialog. The entries typed there are kept in
// the engine's settings store (UseIniFile), the password only in the desktop's
// key ring.

#include "mail/mail_entries.h"
#include "mail/password_store.h"
#include "rep/rep_export_filter.h"

#include <memory>

namespace sestava::rep {

class TrepMailExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool ShowExportDialog MEMBER ShowExportDialog)
    Q_PROPERTY(int SmtpPort MEMBER SmtpPort)
    Q_PROPERTY(bool UseIniFile MEMBER UseIniFile)
    Q_PROPERTY(int TimeOut MEMBER TimeOut)
    Q_PROPERTY(bool ConfirmReading MEMBER ConfirmReading)
    Q_PROPERTY(QString UseMAPI MEMBER UseMAPI)
public:
    explicit TrepMailExport(QObject* owner); // format id "mail"
    ~TrepMailExport() override;

    bool ShowExportDialog = true;
    int SmtpPort = 25;
    bool UseIniFile = true;
    int TimeOut = 60; // seconds the server may stay silent
    bool ConfirmReading = false;
    // Mail always goes out over SMTP; the setting names the transport.
    QString UseMAPI = QStringLiteral("SMTP");

    // Offered while the registry has a format to attach.
    bool available() const override;
    QString caption() const override; // "E-mail"
    QIcon icon() const override;
    // The attachment's settings are those of its format's component, asked
    // for with the recipients: nothing to ask before.
    bool editOptions(QWidget* parent, QSettings& settings) override;
    bool writesFile() const override { return false; }
    // Asks in the mail dialog (ShowExportDialog) for the recipients, the
    // account and the attachment's format, under documentName.
    bool chooseDestination(QWidget* parent, QSettings& settings) override;
    // Attaches the report in the chosen format as documentName plus its
    // suffix and sends it; `path` is not used.
    bool exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                      QWidget* progressParent) override;

    // Where remembered passwords go; the desktop's key ring unless replaced (tests).
    void setPasswordStore(std::unique_ptr<mail::PasswordStore> store);

private:
    std::unique_ptr<mail::PasswordStore> m_passwords;
    // What chooseDestination() settled, for the sending that follows.
    mail::MailEntries m_entries;
    QString m_password; // dropped once sent
    exporting::ExportOptions m_attachmentOptions;
};

} // namespace sestava::rep
