#pragma once
// A throw-away SMTP server for tests (smtp_test_server.py, python3-aiosmtpd)
// on 127.0.0.1 and a free port: plain, or with STARTTLS on a certificate made
// for 127.0.0.1 by openssl into its temporary folder, optionally requiring a
// login. Each message it takes is kept as a file; readMessage() reads one
// back through Python's email package. Stopped by the destructor.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sestava::testing {

struct SmtpServerSetup {
    bool startTls = false;
    QString user;     // with a password: login required
    QString password;
    QStringList refusedRecipients; // answered with 550
};

// A message file as a reader sees it (see SmtpServer::readMessage); empty
// with `error` when the reader fails.
QJsonObject readMailFile(const QString& path, QString& error);

class SmtpServer {
public:
    SmtpServer();
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    // "" when python3-aiosmtpd and openssl are installed, else what is missing.
    static QString missingPrograms();

    // Starts the server and waits until it listens. False with errorText().
    bool start(const SmtpServerSetup& setup);

    int port() const { return m_port; }
    // The certificate of the STARTTLS server: the one authority a client
    // that should trust it needs.
    QString certificateFile() const;

    // How many messages arrived so far.
    int messageCount() const;
    // Message `n` (1-based) as a reader sees it: headers, defects, body,
    // attachments {filename, type, data (base64)}; empty with errorText().
    QJsonObject readMessage(int n);
    // What the server noted of message `n`: from, to, tls, authenticated.
    QJsonObject envelope(int n) const;
    // Every login attempt so far: mechanism, ok, tls.
    QList<QJsonObject> loginAttempts() const;

    QString errorText() const { return m_error; }

private:
    bool makeCertificate();

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace sestava::testing
