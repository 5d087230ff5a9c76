#pragma once
// Where a mail account's password may be remembered: only the desktop's key
// ring, never a settings file. Tests put a fake in its place.

#include <QString>

#include <memory>
#include <optional>

namespace sestava::mail {

class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    // False when there is nowhere safe to keep a password.
    virtual bool available() = 0;
    virtual std::optional<QString> read(const QString& account) = 0;
    // False when it could not be kept.
    virtual bool write(const QString& account, const QString& password) = 0;
    // Forgets the account's password, if one was kept.
    virtual void forget(const QString& account) = 0;
};

// "jana@smtp.firma.cz:587": one password per user, server and port.
QString passwordAccount(const QString& user, const QString& server, int port);

// The desktop's key ring (QtKeychain); when none runs, nothing is read or kept.
std::unique_ptr<PasswordStore> desktopKeyring();

} // namespace sestava::mail
