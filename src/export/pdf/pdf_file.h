#pragma once
// The PDF file as a sequence of numbered objects written to a device: keeps
// the byte offset of every object for the cross-reference table, buffers the
// output, remembers the first write error, and encrypts strings and streams
// when the document is encrypted.

#include "export/pdf/pdf_bytes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <vector>

namespace sestava::pdf {

class PdfEncryption;

class PdfFile {
public:
    explicit PdfFile(QIODevice& device);

    // From now on strings and streams of every object are encrypted.
    void setEncryption(const PdfEncryption* encryption) { m_encryption = encryption; }

    // A fresh object number; the object may be written later.
    int reserve();

    // Writes "n 0 obj <body> endobj".
    void writeObject(int number, const PdfBytes& body);
    // Writes a stream object: `dict` holds the entries without /Length.
    void writeStream(int number, const PdfBytes& dict, const char* data, std::size_t size);

    // Appends a string value to a body, encrypted when the file is.
    void textString(PdfBytes& body, const QString& text);
    void byteString(PdfBytes& body, const QByteArray& bytes);

    // Writes the cross-reference table and trailer and flushes the device.
    // `encrypt` is the encryption dictionary's object, 0 for none.
    bool finish(int catalog, int info, int encrypt, const QByteArray& id);

    bool failed() const { return !m_error.isEmpty(); }
    // Czech text of the first failure, empty when none.
    const QString& error() const { return m_error; }
    std::uint64_t offset() const { return m_written + m_buffer.size(); }

private:
    void put(const PdfBytes& bytes);
    void put(std::string_view bytes);
    void put(const char* data, std::size_t size);
    void beginObject(int number);
    void setEncryptionFailed();
    void flush();

    QIODevice& m_device;
    const PdfEncryption* m_encryption = nullptr;
    std::vector<std::uint64_t> m_offsets{0}; // index = object number; 0 is the free head
    std::vector<char> m_buffer;
    std::uint64_t m_written = 0;
    QString m_error;
    PdfBytes m_scratch;
};

} // namespace sestava::pdf
