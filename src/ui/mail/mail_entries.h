#pragma once
// What the user typed into the mail dialog, kept in the engine's settings
// store for the next time. The password is never part of it.

#include <QSettings>
#include <QString>

namespace sestava::mail {

struct MailEntries {
    QString to;
    QString cc;
    QString subject;
    QString body;
    QString format = QStringLiteral("pdf"); // export format id of the attachment
    QString server;
    int port = 25;
    QString user;
    QString from;
};

// The last entries; `defaults` for those never stored.
MailEntries loadMailEntries(QSettings& settings, const MailEntries& defaults);
void saveMailEntries(QSettings& settings, const MailEntries& entries);

} // namespace sestava::mail
