#pragma once
// The container of an encrypted template: the template's bytes sealed with
// AES-256-GCM under a key derived from a password. Integers are big-endian.
//
//   offset  size  field
//        0    12  magic 89 53 45 53 54 41 56 41 0D 0A 1A 0A ("\x89SESTAVA\r\n\x1A\n":
//                 the high byte and the line ends show a file damaged as text)
//       12     1  container version, 1
//       13     1  key derivation, 1 = PBKDF2-HMAC-SHA256
//       14     4  PBKDF2 iterations
//       18    16  salt (random for every save)
//       34    12  GCM nonce (random for every save)
//       46     n  the template's bytes, encrypted
//     46+n    16  GCM tag
//
// The 46 header bytes are the GCM additional data, so a changed header fails
// authentication like a changed ciphertext. The key is derived from the
// password's UTF-8 bytes in Unicode form C (the same letters typed on any
// system give the same key). A file with a derivation cost outside the
// bounds below is refused before any work is done, so a forged file cannot
// keep the reader busy.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace sestava::io {

inline constexpr std::uint32_t kTemplateKdfIterations = 600'000; // about 0.2 s on a current PC
inline constexpr std::uint32_t kTemplateKdfMinIterations = 10'000;
inline constexpr std::uint32_t kTemplateKdfMaxIterations = 10 * kTemplateKdfIterations;

// Whether `data` starts as an encrypted template does (a plain one is XML).
bool isEncryptedTemplate(const QByteArray& data);
// Whether the file at `path` is an encrypted template (false when unreadable).
bool isEncryptedTemplateFile(const QString& path);

// Seals `plain` with a key derived from `password`; nullopt with a Czech
// `error` when the password is empty or the cipher fails.
std::optional<QByteArray> encryptTemplate(const QByteArray& plain, const QString& password, QString* error,
                                          std::uint32_t iterations = kTemplateKdfIterations);

// A container whose header has been checked; the data stays shared with the
// caller's bytes.
class EncryptedTemplate {
public:
    // nullopt with a Czech `error` for a file that is cut short, of an
    // unknown version or key derivation, or with a cost out of bounds.
    static std::optional<EncryptedTemplate> parse(const QByteArray& data, QString* error);

    // The template's bytes; nullopt when the password is wrong or any byte
    // of the file was changed (GCM cannot tell the two apart).
    std::optional<QByteArray> decrypt(const QString& password) const;

    std::uint32_t iterations() const { return m_iterations; }

private:
    explicit EncryptedTemplate(QByteArray data, std::uint32_t iterations)
        : m_data(std::move(data))
        , m_iterations(iterations)
    {
    }

    QByteArray m_data;
    std::uint32_t m_iterations;
};

} // namespace sestava::io
