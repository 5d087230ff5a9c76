/*
 * Serialises PDF objects through one memory buffer to a QIODevice and builds the cross-reference
 * table from offsets noted on the way. An object number is reserved first and its body may follow
 * later in any order; beginObject notes where the body starts, and finish turns the notes into the
 * table and trailer. The first failure stays in m_error, after which put and flush do nothing, so
 * a caller may keep writing and ask failed() at the end.
 */
#include "export/pdf/pdf_file.h"

#include "export/pdf/pdf_encryption.h"

#include <charconv>
#include <cstring>

namespace sestava::pdf {

namespace {
constexpr std::size_t flushThreshold = 1 << 20;
}

PdfFile::PdfFile(QIODevice& device)
    : m_device(device)
{
    // The 64 KiB above the threshold leave room for the put that crosses it; a larger stream makes
    // the vector grow.
    m_buffer.reserve(flushThreshold + (64 << 10));
    if (!device.isOpen() || !device.isWritable()) {
        m_error = QStringLiteral("Cíl PDF není otevřen pro zápis. Otevřete soubor pro zápis a export opakujte.");
        return;
    }
    // The binary comment tells transfer tools that the file is not text.
    put(std::string_view("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"));
}

int PdfFile::reserve()
{
    // The 0 is a placeholder until beginObject runs. finish lists every reserved number as in use,
    // so each one must be written before it.
    m_offsets.push_back(0);
    return int(m_offsets.size() - 1);
}

void PdfFile::beginObject(int number)
{
    // Taken before the header is put, because the table entry must point at the first digit of the
    // object number.
    m_offsets[std::size_t(number)] = offset();
    m_scratch.clear();
    m_scratch.integer(number).raw(" 0 obj\n");
    put(m_scratch);
}

void PdfFile::writeObject(int number, const PdfBytes& body)
{
    beginObject(number);
    put(body);
    put(std::string_view("\nendobj\n"));
}

void PdfFile::writeStream(int number, const PdfBytes& dict, const char* data, std::size_t size)
{
    // Declared outside the branch because data points into it until the last put.
    QByteArray encrypted;
    if (m_encryption) {
        encrypted = m_encryption->encrypt(data, size);
        // An empty result counts as failure even when size is 0.
        if (encrypted.isEmpty())
            setEncryptionFailed();
        data = encrypted.constData();
        size = std::size_t(encrypted.size());
    }
    beginObject(number);
    put(std::string_view("<<"));
    put(dict);
    m_scratch.clear();
    // The length is that of the stored bytes, so it can be written only after encryption has
    // settled the size.
    m_scratch.raw("/Length ").integer(std::int64_t(size)).raw(">>\nstream\n");
    put(m_scratch);
    put(data, size);
    put(std::string_view("\nendstream\nendobj\n"));
}

void PdfFile::textString(PdfBytes& body, const QString& text)
{
    if (m_encryption)
        byteString(body, PdfBytes::textStringBytes(text));
    else
        body.textString(text);
}

void PdfFile::byteString(PdfBytes& body, const QByteArray& bytes)
{
    if (m_encryption) {
        const QByteArray encrypted = m_encryption->encrypt(bytes.constData(), std::size_t(bytes.size()));
        if (encrypted.isEmpty())
            setEncryptionFailed();
        body.hexString(encrypted);
    } else {
        body.literalString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
}

bool PdfFile::finish(int catalog, int info, int encrypt, const QByteArray& id)
{
    // Taken before the table is put, since startxref must give the position of the word xref.
    const std::uint64_t xrefOffset = offset();
    PdfBytes xref;
    xref.reserve(m_offsets.size() * 20 + 256);
    xref.raw("xref\n0 ").integer(std::int64_t(m_offsets.size())).raw("\n0000000000 65535 f \n");
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        // Each entry is exactly 20 bytes, with the offset right-aligned over zeros: 1234 has four
        // digits, lands at entry + 6 and gives 0000001234 00000 n.
        char entry[21];
        std::memset(entry, '0', 10);
        char digits[20];
        const auto res = std::to_chars(digits, digits + sizeof digits, m_offsets[i]);
        const auto len = std::size_t(res.ptr - digits);
        std::memcpy(entry + 10 - len, digits, len);
        std::memcpy(entry + 10, " 00000 n \n", 10);
        xref.raw(std::string_view(entry, 20));
    }
    xref.raw("trailer\n<</Size ").integer(std::int64_t(m_offsets.size()));
    xref.raw("/Root ").reference(catalog).raw("/Info ").reference(info);
    if (encrypt)
        xref.raw("/Encrypt ").reference(encrypt);
    // The ID goes in directly and not through byteString, so it stays unencrypted in an encrypted
    // file too.
    xref.raw("/ID[").hexString(id).hexString(id).raw("]>>\nstartxref\n");
    xref.integer(std::int64_t(xrefOffset)).raw("\n%%EOF\n");
    put(xref);
    flush();
    return !failed();
}

void PdfFile::setEncryptionFailed()
{
    if (!failed())
        m_error = QStringLiteral("Šifrování PDF selhalo v knihovně OpenSSL. Povolte všechna oprávnění, "
                                 "nebo zkontrolujte instalaci OpenSSL.");
}

void PdfFile::put(const PdfBytes& bytes)
{
    put(bytes.data(), bytes.size());
}

void PdfFile::put(std::string_view bytes)
{
    put(bytes.data(), bytes.size());
}

void PdfFile::put(const char* data, std::size_t size)
{
    if (failed())
        return;
    m_buffer.insert(m_buffer.end(), data, data + size);
    if (m_buffer.size() >= flushThreshold)
        flush();
}

void PdfFile::flush()
{
    if (failed() || m_buffer.empty())
        return;
    const qint64 n = m_device.write(m_buffer.data(), qint64(m_buffer.size()));
    // A short write counts as failure as well; the buffer and m_written then stay as they were.
    if (n != qint64(m_buffer.size())) {
        m_error = QStringLiteral("Zápis PDF selhal (%1). Zkontrolujte místo na disku a oprávnění k souboru.")
                      .arg(m_device.errorString());
        return;
    }
    // Both steps belong together: offset() is the sum of m_written and the buffer size, so a flush
    // must not change it.
    m_written += m_buffer.size();
    m_buffer.clear();
}

} // namespace sestava::pdf
