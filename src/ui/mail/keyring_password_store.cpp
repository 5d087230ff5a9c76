/*
 * Keeps mail passwords in the desktop's key ring through QtKeychain, whose asynchronous jobs are
 * turned into blocking calls. Each operation first asks available(), which probes the key ring
 * once and remembers the answer, and then runs its own job through finish(). Since finish() spins
 * a local event loop, other events of the calling thread are handled while a call waits.
 */
#include "mail/password_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace sestava::mail {

using namespace Qt::StringLiterals;

namespace {

const QString service = u"Sestava – pošta"_s;

// Runs a key ring job to its end; false when it failed or took too long.
bool finish(QKeychain::Job& job)
{
    // Callers keep the job on their stack and read its result afterwards, so it must not delete
    // itself when done.
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain settings file instead
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

class KeyringPasswordStore : public PasswordStore {
public:
    bool available() override
    {
        if (!m_available) {
            // Reading an entry nobody wrote tells a running key ring (not found) from none.
            QKeychain::ReadPasswordJob probe(service);
            probe.setKey(u"probe"_s);
            finish(probe);
            m_available = probe.error() == QKeychain::NoError || probe.error() == QKeychain::EntryNotFound;
        }
        return *m_available;
    }

    std::optional<QString> read(const QString& account) override
    {
        if (!available())
            return std::nullopt;
        QKeychain::ReadPasswordJob job(service);
        job.setKey(account);
        // A missing entry is an error too, so an account without a password gives nullopt like a
        // failed read.
        if (!finish(job))
            return std::nullopt;
        return job.textData();
    }

    bool write(const QString& account, const QString& password) override
    {
        if (!available())
            return false;
        QKeychain::WritePasswordJob job(service);
        job.setKey(account);
        job.setTextData(password);
        return finish(job);
    }

    void forget(const QString& account) override
    {
        if (!available())
            return;
        QKeychain::DeletePasswordJob job(service);
        job.setKey(account);
        finish(job);
    }

private:
    // Empty until the first probe; the answer then holds for the life of this object.
    std::optional<bool> m_available;
};

} // namespace

QString passwordAccount(const QString& user, const QString& server, int port)
{
    return user + u'@' + server + u':' + QString::number(port);
}

std::unique_ptr<PasswordStore> desktopKeyring()
{
    return std::make_unique<KeyringPasswordStore>();
}

} // namespace sestava::mail
