/*
 * Creates the keys and dictionary entries of the PDF standard security handler, revision 6, and
 * encrypts data with the resulting file key. create draws a random file key and wraps it twice,
 * under the empty user password and under a random owner password; dictionary then publishes the
 * wrapped keys, password hashes and permissions. Failures travel through a shared flag that the
 * helpers only ever set to false, so one check at the end covers the whole chain. After that the
 * object does not change, and encrypt can be called again and again.
 */
#include "export/pdf/pdf_encryption.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace sestava::pdf {

namespace {

QByteArray randomBytes(int n, bool* ok)
{
    QByteArray bytes(n, '\0');
    // Clears the flag but never sets it, so the caller starts with true and must not use the bytes
    // once it is false.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1)
        *ok = false;
    return bytes;
}

// One AES pass; `padding` adds PKCS#7, without it the input is a whole number of blocks.
QByteArray aes(const EVP_CIPHER* cipher, const QByteArray& key, const QByteArray& iv, const char* data,
               std::size_t size, bool padding, bool* ok)
{
    // Room for one extra block, since padding adds 1 to 16 bytes: 32 bytes of input become 48.
    QByteArray out(int(size) + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len1 = 0, len2 = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    // ECB takes no IV, and an empty one is passed on as null.
    const auto* ivBytes = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // The chain stops at the first step that fails. Without padding, the final step fails when the
    // input is not a whole number of blocks.
    const bool done = ctx && EVP_EncryptInit_ex(ctx, cipher, nullptr, keyBytes, ivBytes) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0) == 1
        && EVP_EncryptUpdate(ctx, outBytes, &len1, reinterpret_cast<const unsigned char*>(data), int(size)) == 1
        && EVP_EncryptFinal_ex(ctx, outBytes + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!done) {
        *ok = false;
        return {};
    }
    out.resize(len1 + len2);
    return out;
}

// The password hash of revision 6 (ISO 32000-2, algorithm 2.B).
QByteArray hashR6(const QByteArray& password, const QByteArray& salt, const QByteArray& userData, bool* ok)
{
    // userData is empty for the user password and the 48-byte U entry for the owner password,
    // which ties the owner's hashes to that entry.
    QByteArray k = QCryptographicHash::hash(password + salt + userData, QCryptographicHash::Sha256);
    for (int round = 0;; ) {
        const QByteArray block = password + k + userData;
        QByteArray k1;
        k1.reserve(block.size() * 64);
        // 64 copies make the length a multiple of 64 bytes, and so of the AES block, whatever the
        // password's length; no padding is needed.
        for (int i = 0; i < 64; ++i)
            k1 += block;
        const QByteArray e = aes(EVP_aes_128_cbc(), k.left(16), k.mid(16, 16), k1.constData(),
                                 std::size_t(k1.size()), false, ok);
        if (!*ok)
            return {};
        // The standard takes these 16 bytes as one big number modulo 3. Their sum gives the same
        // remainder, because 256 leaves 1 when divided by 3: 258 is the bytes 1 and 2, and both
        // 258 and 3 leave 0.
        int sum = 0;
        for (int i = 0; i < 16; ++i)
            sum += static_cast<unsigned char>(e[i]);
        static constexpr QCryptographicHash::Algorithm hashes[] = {
            QCryptographicHash::Sha256, QCryptographicHash::Sha384, QCryptographicHash::Sha512};
        // The result has 32, 48 or 64 bytes, so the next round can always take 16 for the key and
        // 16 for the IV.
        k = QCryptographicHash::hash(e, hashes[sum % 3]);
        ++round;
        // round is already counted up here. After 64 rounds the last byte must be at most 32, and
        // the bound grows by one each round; at round 287 it reaches 255, so the loop ends.
        if (round >= 64 && static_cast<unsigned char>(e[e.size() - 1]) <= round - 32)
            break;
    }
    return k.left(32);
}

} // namespace

std::int32_t PdfEncryption::permissionBits(const PdfPermissions& permissions)
{
    // Bits 7, 8 and 13-32 must be set; accessibility extraction (bit 10)
    // stays allowed so that screen readers keep working.
    std::uint32_t p = 0xFFFFF0C0u | 0x200u;
    if (permissions.print)
        p |= 0x4u | 0x800u; // print, print in high quality
    if (permissions.modify)
        p |= 0x8u | 0x400u; // modify, assemble
    if (permissions.copy)
        p |= 0x10u;
    if (permissions.annotate)
        p |= 0x20u | 0x100u; // annotate, fill in forms
    // The top bit is set, so the value is negative: print alone gives 0xFFFFFAC4, which is -1340.
    return static_cast<std::int32_t>(p);
}

std::unique_ptr<PdfEncryption> PdfEncryption::create(const PdfPermissions& permissions, QString* error)
{
    std::unique_ptr<PdfEncryption> enc(new PdfEncryption);
    bool ok = true;
    enc->m_p = permissionBits(permissions);
    enc->m_fileKey = randomBytes(32, &ok);
    const QByteArray ownerPassword = randomBytes(32, &ok);
    const QByteArray userPassword; // empty: the file opens without asking

    const QByteArray userValidationSalt = randomBytes(8, &ok);
    const QByteArray userKeySalt = randomBytes(8, &ok);
    if (ok) {
        // 32 bytes of hash and two salts of 8 make 48. The salts are stored in the open because a
        // reader needs them to repeat the hashes.
        enc->m_user = hashR6(userPassword, userValidationSalt, {}, &ok) + userValidationSalt + userKeySalt;
        // The second salt turns the same password into a different value, the key that wraps the
        // file key.
        const QByteArray key = hashR6(userPassword, userKeySalt, {}, &ok);
        enc->m_userKey = aes(EVP_aes_256_cbc(), key, QByteArray(16, '\0'), enc->m_fileKey.constData(), 32,
                             false, &ok);
    }

    const QByteArray ownerValidationSalt = randomBytes(8, &ok);
    const QByteArray ownerKeySalt = randomBytes(8, &ok);
    if (ok) {
        // Needs the finished m_user, so the user entries must be made first.
        enc->m_owner = hashR6(ownerPassword, ownerValidationSalt, enc->m_user, &ok) + ownerValidationSalt
            + ownerKeySalt;
        const QByteArray key = hashR6(ownerPassword, ownerKeySalt, enc->m_user, &ok);
        enc->m_ownerKey = aes(EVP_aes_256_cbc(), key, QByteArray(16, '\0'), enc->m_fileKey.constData(), 32,
                              false, &ok);
    }

    QByteArray perms(16, '\0');
    const auto p = static_cast<std::uint32_t>(enc->m_p);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: -1340 gives C4 FA FF FF.
        perms[i] = char((p >> (8 * i)) & 0xff);
        perms[4 + i] = char(0xff);
    }
    perms[8] = 'T'; // metadata encrypted too
    perms[9] = 'a';
    perms[10] = 'd';
    perms[11] = 'b';
    perms.replace(12, 4, randomBytes(4, &ok));
    // Encrypted with the file key, the block lets a reader check that the plain P value still
    // matches.
    if (ok)
        enc->m_perms = aes(EVP_aes_256_ecb(), enc->m_fileKey, {}, perms.constData(), 16, false, &ok);

    if (!ok) {
        if (error)
            *error = QStringLiteral("Šifrování PDF pro omezení oprávnění selhalo v knihovně OpenSSL. "
                                    "Povolte všechna oprávnění, nebo zkontrolujte instalaci OpenSSL.");
        return nullptr;
    }
    return enc;
}

QByteArray PdfEncryption::encrypt(const char* data, std::size_t size) const
{
    bool ok = true;
    // A fresh IV for each call makes equal strings encrypt differently; it goes in front because
    // decryption needs it. Empty input still gives 32 bytes, the IV and one block of padding.
    const QByteArray iv = randomBytes(16, &ok);
    const QByteArray body = aes(EVP_aes_256_cbc(), m_fileKey, iv, data, size, true, &ok);
    return ok ? iv + body : QByteArray();
}

PdfBytes PdfEncryption::dictionary() const
{
    PdfBytes d;
    d.raw("<</Filter/Standard/V 5/R 6/Length 256");
    d.raw("/CF<</StdCF<</AuthEvent/DocOpen/CFM/AESV3/Length 32>>>>/StmF/StdCF/StrF/StdCF");
    d.raw("/O").hexString(m_owner).raw("/U").hexString(m_user);
    d.raw("/OE").hexString(m_ownerKey).raw("/UE").hexString(m_userKey);
    d.raw("/P ").integer(m_p).raw("/Perms").hexString(m_perms).raw("/EncryptMetadata true>>");
    return d;
}

} // namespace sestava::pdf
