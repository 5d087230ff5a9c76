#pragma once
// A mail message with files attached, composed as MIME: the headers (Czech
// ones encoded, with Date and Message-ID), the body as UTF-8 text and each
// file in base64.

#include "export/mail/mail_address.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace sestava::exporting {

struct MailAttachment {
    QString fileName; // "Faktura č. 12.pdf"; no folder
    QByteArray data;
};

struct MailMessage {
    QString from; // as typed: "Jana Nová <jana@firma.cz>"
    QString to;   // one or more addresses, separated by commas or semicolons
    QString cc;
    QString subject;
    QString body;
    // Asks the receiving program for a read receipt to the sender.
    bool confirmReading = false;
    std::vector<MailAttachment> attachments;
};

// The sender and every recipient (to, then cc) as the server takes them.
struct MailEnvelope {
    QString sender;
    QStringList recipients;
};

// Checks the addresses and the subject: false with a Czech message naming the
// field (a line break in any header value is refused, not passed on).
bool checkMessage(const MailMessage& message, MailEnvelope* envelope, QString* error);

// The whole message, lines ended by CRLF. False with a Czech message when
// checkMessage() fails.
bool composeMessage(const MailMessage& message, QByteArray* composed, QString* error);

} // namespace sestava::exporting
