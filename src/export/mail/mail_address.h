#pragma once
// Mail addresses as people type them: "jana@firma.cz", "Jana Nová
// <jana@firma.cz>", several separated by commas or semicolons.

#include <QByteArray>
#include <QString>

#include <vector>

namespace sestava::exporting {

struct MailAddress {
    QString name;    // "Jana Nová"; may be empty
    QString address; // "jana@firma.cz"

    // `Jana =?UTF-8?B?…?= <jana@firma.cz>` for a header.
    QByteArray headerForm() const;
};

// One address. False with a Czech message naming `text` when it is not an
// address (a line break, no @, characters an address may not hold).
bool parseAddress(const QString& text, MailAddress* address, QString* error);

// Every address in `text`, separated by commas or semicolons outside quotes;
// empty entries are skipped.
bool parseAddressList(const QString& text, std::vector<MailAddress>* addresses, QString* error);

} // namespace sestava::exporting
