/*
 * Opens encrypted templates by asking a password provider and trying each answer on the parsed
 * container. Crypters enter themselves in a shared list when made and leave it when destroyed, and
 * current() hands out the newest one still there. open() parses once, so a damaged header is
 * reported before anyone is asked for a password, then decrypts up to three times.
 */
#include "io/template_crypter.h"

#include "io/template_cipher.h"

#include <QMutex>

#include <algorithm>
#include <vector>

namespace sestava::io {

namespace {

// A person gets a few tries for a mistyped password; each costs a key derivation.
constexpr int kPasswordTries = 3;

QMutex registryMutex;

// Callers hold registryMutex for as long as they use the list.
std::vector<TemplateCrypter*>& alive()
{
    static std::vector<TemplateCrypter*> crypters;
    return crypters;
}

} // namespace

TemplateCrypter::TemplateCrypter(TemplatePasswordProvider& passwords) : m_passwords(passwords)
{
    const QMutexLocker lock(&registryMutex);
    alive().push_back(this);
}

TemplateCrypter::~TemplateCrypter()
{
    const QMutexLocker lock(&registryMutex);
    // Removal is by value, so crypters may go in any order: with A, B and C alive, destroying B
    // leaves C current.
    std::erase(alive(), this);
}

TemplateCrypter* TemplateCrypter::current()
{
    const QMutexLocker lock(&registryMutex);
    return alive().empty() ? nullptr : alive().back();
}

std::optional<QByteArray> TemplateCrypter::open(const QByteArray& data, const QString& fileName,
                                                Diagnostics& diagnostics)
{
    QString error;
    const std::optional<EncryptedTemplate> sealed = EncryptedTemplate::parse(data, &error);
    if (!sealed) {
        diagnostics.error(FaultKind::Template, error);
        return std::nullopt;
    }
    for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
        std::optional<QString> password = m_passwords.templatePassword(fileName, attempt > 0);
        // No answer at the first request means no password was given. No answer after a wrong one
        // ends the loop instead, and the message about the wrong password below applies.
        if (!password && attempt == 0) {
            diagnostics.error(FaultKind::Template,
                              QStringLiteral("Šablona je zašifrovaná a heslo k ní nebylo zadáno; neotevřela se."));
            return std::nullopt;
        }
        if (!password)
            break;
        std::optional<QByteArray> plain = sealed->decrypt(*password);
        password->fill(QChar(0));
        if (plain)
            return plain;
    }
    diagnostics.error(FaultKind::Template,
                      QStringLiteral("Heslo k šabloně není správné, nebo je soubor poškozený či pozměněný (obojí "
                                     "se projeví stejně). Šablona se neotevřela; zadejte správné heslo, nebo "
                                     "použijte zálohu šablony."));
    return std::nullopt;
}

} // namespace sestava::io
