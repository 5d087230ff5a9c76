#pragma once
// Sends a composed message on a worker thread while a progress dialog shows
// how much went out; its Cancel button stops the transfer. The GUI thread
// keeps drawing meanwhile.

#include "export/mail/smtp_sender.h"

class QWidget;

namespace sestava::mail {

// False with a Czech message; after a cancel false with it empty. Without a
// parent nothing is shown.
bool sendWithProgress(QWidget* parent, const exporting::SmtpAccount& account, const exporting::MailEnvelope& envelope,
                      const QByteArray& message, QString* error);

} // namespace sestava::mail
