#pragma once
// Standard security handler, AES-256 (revision 6), used only to carry
// permission limits: the user password is empty, so anyone can open the
// file, and the owner password is random and forgotten at once.

#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_options.h"

#include <QByteArray>

#include <memory>

namespace sestava::pdf {

class PdfEncryption {
public:
    // nullptr and a Czech message in `error` when the crypto library fails.
    static std::unique_ptr<PdfEncryption> create(const PdfPermissions& permissions, QString* error);

    // AES-256-CBC with a random IV in front and PKCS#7 padding; empty when
    // the crypto library fails (a result is never empty otherwise).
    QByteArray encrypt(const char* data, std::size_t size) const;

    // The /Encrypt dictionary, written unencrypted.
    PdfBytes dictionary() const;

    // The P value of the permissions (bit layout of the PDF standard).
    static std::int32_t permissionBits(const PdfPermissions& permissions);

private:
    PdfEncryption() = default;

    QByteArray m_fileKey; // 32 bytes
    QByteArray m_owner, m_ownerKey, m_user, m_userKey, m_perms;
    std::int32_t m_p = 0;
};

} // namespace sestava::pdf
