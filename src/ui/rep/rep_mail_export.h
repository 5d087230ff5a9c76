#pragma once
// The mail export component: the report attached in a chosen format and sent
// over SMTP, after the Czech mail dialog. The entries typed there are kept in
// the engine's settings store (UseIniFile), the password only in the desktop's
// key ring.

#include "mail/password_store.h"
#include "page/prepared_report.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>

class QWidget;

namespace sestava::rep {

class TrepMailExport : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool UseFileCache MEMBER UseFileCache)
    Q_PROPERTY(bool ShowProgress MEMBER ShowProgress)
    Q_PROPERTY(bool OverwritePrompt MEMBER OverwritePrompt)
    Q_PROPERTY(bool DataOnly MEMBER DataOnly)
    Q_PROPERTY(bool ShowExportDialog MEMBER ShowExportDialog)
    Q_PROPERTY(int SmtpPort MEMBER SmtpPort)
    Q_PROPERTY(bool UseIniFile MEMBER UseIniFile)
    Q_PROPERTY(int TimeOut MEMBER TimeOut)
    Q_PROPERTY(bool ConfirmReading MEMBER ConfirmReading)
    Q_PROPERTY(QString UseMAPI MEMBER UseMAPI)
public:
    explicit TrepMailExport(QObject* owner);
    ~TrepMailExport() override;

    // Shared settings of every export.
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false; // nothing is written where the user would see it
    bool DataOnly = false;

    bool ShowExportDialog = true;
    int SmtpPort = 25;
    bool UseIniFile = true;
    int TimeOut = 60; // seconds the server may stay silent
    bool ConfirmReading = false;
    // Mail always goes out over SMTP; the setting names the transport.
    QString UseMAPI = QStringLiteral("SMTP");

    static QString formatId(); // "mail", in the export menu
    static QString caption();  // "E-mail"

    // Asks in the dialog (ShowExportDialog), exports the report under
    // `fileBaseName` plus the format's suffix and sends it. False with a
    // Czech message; empty when the user cancelled.
    bool sendReport(QWidget* parent, const page::PreparedReport& report, const QString& fileBaseName,
                    QSettings& settings, QString* error);

    // Where remembered passwords go; the desktop's key ring unless replaced (tests).
    void setPasswordStore(std::unique_ptr<mail::PasswordStore> store);

    // The component on the window, if any (the last one made).
    static TrepMailExport* registered();

private:
    std::unique_ptr<mail::PasswordStore> m_passwords;
};

} // namespace sestava::rep
