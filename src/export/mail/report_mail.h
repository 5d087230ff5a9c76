#pragma once
// A prepared report sent by mail: exported in any registered format into a
// private temporary folder, attached and sent. Nothing of the export stays
// behind, whatever the outcome.

#include "export/core/exporter.h"
#include "export/mail/mail_message.h"
#include "export/mail/smtp_sender.h"

#include <functional>

namespace sestava::exporting {

enum class MailStage { Exporting, Sending };

// Pages exported (stage Exporting) or bytes sent (Sending) of the total;
// false cancels.
using MailProgress = std::function<bool(MailStage stage, qint64 done, qint64 total)>;

struct ReportMail {
    const page::PreparedReport& report;
    const Exporter& format;
    ExportOptions options; // resolved (see resolveOptions)
    bool dataOnly = false;
    // The attachment's name without suffix, e.g. the template's name.
    QString attachmentName;
    // Sender, recipients, subject and body; the report's files are added.
    MailMessage message;
    SmtpAccount account;
    MailProgress progress;
};

// The message ready to send: the report exported and attached. False with
// a Czech message; a cancel returns false with it empty.
bool composeReportMail(const ReportMail& mail, QByteArray* composed, MailEnvelope* envelope, QString* error);

// composeReportMail, then sendMail. False with a Czech message; a cancel
// returns false with it empty.
bool mailReport(const ReportMail& mail, QString* error);

} // namespace sestava::exporting
