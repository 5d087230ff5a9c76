#pragma once
// Sends a composed message over SMTP (libcurl). The connection is encrypted
// by STARTTLS whenever the server offers it, and must be whenever a user and
// password are sent; the server's certificate is always checked against the
// system's trusted authorities.

#include "export/mail/mail_message.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace sestava::exporting {

struct SmtpAccount {
    QString server;
    int port = 25;
    QString user;     // empty: no login
    QString password; // only in memory, never stored or shown
    // Seconds the server may stay silent (connecting, answering, taking data).
    int timeoutSeconds = 60;
};

// Called while the message goes out with the bytes sent and the total; false cancels.
using SendProgress = std::function<bool(qint64 sent, qint64 total)>;

// Sends `message` (see composeMessage) to the envelope's recipients. False
// with a Czech message saying what failed and what to do; a cancel returns
// false with the message left empty.
bool sendMail(const SmtpAccount& account, const MailEnvelope& envelope, const QByteArray& message,
              const SendProgress& progress, QString* error);

// The environment variable through which tests let a server certificate of
// their own authority pass: a file of trusted certificates used instead of
// the system's. Nothing else reads it.
inline constexpr char testAuthorityVariable[] = "SESTAVA_MAIL_TEST_CA_FILE";

} // namespace sestava::exporting
