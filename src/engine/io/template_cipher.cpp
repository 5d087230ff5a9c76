/*
 * Seals a template's bytes into a password-protected container and opens such a container again.
 * encryptTemplate writes the header first, because deriveKey reads the salt out of it and the
 * cipher authenticates it, then adds the ciphertext and the tag. On the way back
 * EncryptedTemplate::parse checks the header and the length without needing a password, and
 * decrypt relies on those checks for its offsets and sizes. Both directions share deriveKey, so
 * the same password, salt and iteration count give the same key.
 */
#include "io/template_cipher.h"

#include <QFile>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace sestava::io {

namespace {

constexpr char kMagic[] = "\x89SESTAVA\r\n\x1A\n";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr unsigned char kVersion = 1;
constexpr unsigned char kPbkdf2Sha256 = 1;
constexpr qsizetype kSaltSize = 16;
constexpr qsizetype kNonceSize = 12;
constexpr qsizetype kTagSize = 16;
constexpr qsizetype kVersionAt = kMagicSize;
constexpr qsizetype kKdfAt = kVersionAt + 1;
constexpr qsizetype kIterationsAt = kKdfAt + 1;
constexpr qsizetype kSaltAt = kIterationsAt + 4;
constexpr qsizetype kNonceAt = kSaltAt + kSaltSize;
constexpr qsizetype kHeaderSize = kNonceAt + kNonceSize;
// Each offset is the one before plus its field's size: 12 + 1 + 1 + 4 + 16 + 12 = 46. Changing one
// size moves the fields after it, and containers already written could no longer be read.
static_assert(kHeaderSize == 46);

using Key = std::array<unsigned char, 32>;

const unsigned char* bytes(const QByteArray& data, qsizetype at)
{
    return reinterpret_cast<const unsigned char*>(data.constData()) + at;
}

// Wipes the derived key and the password's bytes when the call ends, on every path.
struct Secrets {
    Key key{};
    QByteArray password;

    ~Secrets()
    {
        // A plain memset just before the memory goes away may be optimised out; OPENSSL_cleanse is
        // not.
        OPENSSL_cleanse(key.data(), key.size());
        if (!password.isEmpty())
            OPENSSL_cleanse(password.data(), static_cast<std::size_t>(password.size()));
    }
};

// Fills secrets.key from the password and the salt at offset 18 of `data`, so the salt must be in
// place before the call. The iteration count has to fit an int, which the upper bound of 6,000,000
// in parse does. After false the key must not be used.
bool deriveKey(const QString& password, const QByteArray& data, std::uint32_t iterations, Secrets& secrets)
{
    QString normalized = password.normalized(QString::NormalizationForm_C);
    secrets.password = normalized.toUtf8();
    normalized.fill(QChar(0));
    return PKCS5_PBKDF2_HMAC(secrets.password.constData(), static_cast<int>(secrets.password.size()),
                             bytes(data, kSaltAt), kSaltSize, static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(secrets.key.size()), secrets.key.data())
        == 1;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

} // namespace

bool isEncryptedTemplate(const QByteArray& data)
{
    return data.startsWith(QByteArrayView(kMagic, kMagicSize));
}

bool isEncryptedTemplateFile(const QString& path)
{
    QFile file(path);
    // A file shorter than 12 bytes gives a shorter read, which cannot start with the magic.
    return file.open(QIODevice::ReadOnly) && isEncryptedTemplate(file.read(kMagicSize));
}

std::optional<QByteArray> encryptTemplate(const QByteArray& plain, const QString& password, QString* error,
                                          std::uint32_t iterations)
{
    const auto fail = [error](const QString& message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (password.isEmpty())
        return fail(QStringLiteral("Heslo k šabloně nesmí být prázdné. Zadejte heslo."));
    // The cipher calls take lengths as int. Leaving room for the 46 + 16 = 62 added bytes also
    // keeps the whole container within the INT_MAX that parse accepts.
    if (plain.size() > INT_MAX - kHeaderSize - kTagSize)
        return fail(QStringLiteral("Šablona je na zašifrování příliš velká."));

    // Left uninitialised because header, ciphertext and tag fill it completely before it is
    // returned: 1000 bytes of template make 1062.
    QByteArray out(kHeaderSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::copy_n(kMagic, kMagicSize, out.data());
    o[kVersionAt] = kVersion;
    o[kKdfAt] = kPbkdf2Sha256;
    // parse accepts only 10,000 to 6,000,000, so a caller passing its own count must stay in that
    // range for the result to open again.
    qToBigEndian(iterations, o + kIterationsAt);
    // Salt and nonce lie side by side, so one call fills the 28 bytes from offset 18. GCM must not
    // use a nonce twice with the same key, hence fresh values on each call.
    if (RAND_bytes(o + kSaltAt, kSaltSize + kNonceSize) != 1)
        return fail(QStringLiteral("Systém nedal náhodná čísla pro šifrování; šablona se nezašifrovala."));

    Secrets secrets;
    const CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // The chain stops at the first step that fails. The cipher and nonce length are set before the
    // key and nonce. The update with a null output takes the header as additional data, and the
    // next update overwrites the count it left in `written`. For 1000 bytes `written` ends as 1000
    // and `finalWritten` as 0; the tag exists only after the final call and goes to offset 1046.
    const bool sealed = deriveKey(password, out, iterations, secrets) && context
        && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, secrets.key.data(), o + kNonceAt) == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &written, o, kHeaderSize) == 1
        && EVP_EncryptUpdate(context.get(), o + kHeaderSize, &written, bytes(plain, 0),
                             static_cast<int>(plain.size()))
            == 1
        && EVP_EncryptFinal_ex(context.get(), o + kHeaderSize + written, &finalWritten) == 1
        && written + finalWritten == plain.size()
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, o + kHeaderSize + plain.size()) == 1;
    if (!sealed)
        return fail(QStringLiteral("Šifrování šablony selhalo (knihovna OpenSSL); šablona se nezašifrovala."));
    return out;
}

std::optional<EncryptedTemplate> EncryptedTemplate::parse(const QByteArray& data, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<EncryptedTemplate> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!isEncryptedTemplate(data))
        return fail(QStringLiteral("Soubor není zašifrovaná šablona."));
    // Has to precede the reads below, which take bytes 12 to 17 without a range check of their
    // own.
    if (data.size() < kHeaderSize + kTagSize)
        return fail(QStringLiteral("Zašifrovaná šablona je zkrácená (%1 bajtů, jen hlavička s ověřovacím kódem má "
                                   "%2). Soubor je poškozený; použijte jeho zálohu.")
                        .arg(data.size())
                        .arg(kHeaderSize + kTagSize));
    if (const unsigned version = *bytes(data, kVersionAt); version != kVersion)
        return fail(QStringLiteral("Zašifrovaná šablona má verzi %1, tento program zná jen verzi %2. Otevřete ji "
                                   "novější verzí programu, nebo je soubor poškozený.")
                        .arg(version)
                        .arg(kVersion));
    if (const unsigned kdf = *bytes(data, kKdfAt); kdf != kPbkdf2Sha256)
        return fail(QStringLiteral("Zašifrovaná šablona odvozuje klíč způsobem %1, který tento program nezná. "
                                   "Otevřete ji novější verzí programu, nebo je soubor poškozený.")
                        .arg(kdf));
    const auto iterations = qFromBigEndian<std::uint32_t>(bytes(data, kIterationsAt));
    // The tag cannot vouch for this count yet, since checking the tag needs the key that the count
    // helps to derive.
    if (iterations < kTemplateKdfMinIterations || iterations > kTemplateKdfMaxIterations)
        return fail(QStringLiteral("Zašifrovaná šablona žádá %1 opakování odvození klíče, tento program přijme "
                                   "%2 až %3. Soubor je poškozený nebo podvržený; neotevřel se.")
                        .arg(iterations)
                        .arg(kTemplateKdfMinIterations)
                        .arg(kTemplateKdfMaxIterations));
    if (data.size() > INT_MAX)
        return fail(QStringLiteral("Zašifrovaná šablona je příliš velká."));
    return EncryptedTemplate(data, iterations);
}

std::optional<QByteArray> EncryptedTemplate::decrypt(const QString& password) const
{
    // Not negative, because parse admits nothing shorter than 62 bytes.
    const qsizetype cipherSize = m_data.size() - kHeaderSize - kTagSize;
    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(plain.data());
    // OpenSSL takes the expected tag through a non-const pointer.
    std::array<unsigned char, kTagSize> tag;
    std::copy_n(bytes(m_data, kHeaderSize + cipherSize), kTagSize, tag.begin());

    // Key and context are made anew in each call, so one object can be tried with several
    // passwords.
    Secrets secrets;
    const CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // Mirrors the steps of encryptTemplate, with the same 46 bytes as additional data. The
    // expected tag must be set before the final call, which compares it; until that call returns 1
    // the bytes in `plain` are unverified.
    const bool opened = deriveKey(password, m_data, m_iterations, secrets) && context
        && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, secrets.key.data(), bytes(m_data, kNonceAt)) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &written, bytes(m_data, 0), kHeaderSize) == 1
        && EVP_DecryptUpdate(context.get(), p, &written, bytes(m_data, kHeaderSize), static_cast<int>(cipherSize))
            == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), p + written, &finalWritten) == 1 && written + finalWritten == cipherSize;
    if (!opened) {
        // Bytes that failed authentication are never handed on.
        if (!plain.isEmpty())
            OPENSSL_cleanse(plain.data(), static_cast<std::size_t>(plain.size()));
        return std::nullopt;
    }
    return plain;
}

} // namespace sestava::io
