#pragma once
// Little-endian byte writer and bounds-checked reader for the page codec.
// Internal to page/.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sestava::page::detail {

static_assert(std::endian::native == std::endian::little, "the page codec assumes a little-endian host");

// Appends to `out` through a raw pointer with room to spare; `out` holds
// exactly the bytes written once finish() has run (the destructor runs it if
// nobody did). Nothing is written after finish(). QByteArray::append or
// resize per field cost more than the whole rest of encoding a page.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out, qsizetype expected = 256) : m_out(out), m_pos(out.size())
    {
        reserve(expected);
    }
    ~ByteWriter()
    {
        if (!m_finished)
            finish();
    }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void finish()
    {
        m_out.resize(m_pos);
        m_finished = true;
    }

    void u8(std::uint8_t v) { *room(1) = char(v); }
    void u16(std::uint16_t v) { raw(&v, sizeof v); }
    void u32(std::uint32_t v) { raw(&v, sizeof v); }
    void f64(double v) { raw(&v, sizeof v); }
    void varint(std::uint64_t v)
    {
        char* p = room(10);
        int n = 0;
        while (v >= 0x80) {
            p[n++] = char((v & 0x7f) | 0x80);
            v >>= 7;
        }
        p[n++] = char(v);
        m_pos += n - 10;
    }
    void svarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void string(const QString& s)
    {
        varint(std::uint64_t(s.size()));
        raw(s.constData(), std::size_t(s.size()) * sizeof(QChar));
    }

private:
    void raw(const void* data, std::size_t size) { std::memcpy(room(qsizetype(size)), data, size); }
    // Claims the next n bytes and returns where they go.
    char* room(qsizetype n)
    {
        if (m_pos + n > m_out.size())
            reserve(std::max(n, m_out.size()));
        char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    void reserve(qsizetype n)
    {
        m_out.resize(m_pos + n);
        m_data = m_out.data();
    }

    QByteArray& m_out;
    qsizetype m_pos;
    char* m_data = nullptr;
    bool m_finished = false;
};

// Every read checks the remaining length; after the first failure all reads
// return zero values and ok() stays false.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView in) : m_p(in.data()), m_end(in.data() + in.size()) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_p == m_end; }
    std::size_t remaining() const { return std::size_t(m_end - m_p); }
    void fail() { m_ok = false; m_p = m_end; }

    std::uint8_t u8()
    {
        if (!need(1))
            return 0;
        return std::uint8_t(*m_p++);
    }
    std::uint16_t u16() { return fixed<std::uint16_t>(); }
    std::uint32_t u32() { return fixed<std::uint32_t>(); }
    double f64()
    {
        const double v = fixed<double>();
        if (!std::isfinite(v)) {
            fail();
            return 0.0;
        }
        return v;
    }
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!need(1))
                return 0;
            const auto b = std::uint8_t(*m_p++);
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        fail();
        return 0;
    }
    std::int64_t svarint()
    {
        const std::uint64_t v = varint();
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    // A count of elements that each take at least `minBytes`; a count that
    // cannot fit into what is left fails the read.
    std::size_t count(std::size_t minBytes)
    {
        const std::uint64_t n = varint();
        if (minBytes > 0 && n > remaining() / minBytes) {
            fail();
            return 0;
        }
        return std::size_t(n);
    }
    QString string()
    {
        const std::size_t n = count(sizeof(QChar));
        if (!m_ok || n == 0)
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), m_p, n * sizeof(QChar));
        m_p += n * sizeof(QChar);
        return s;
    }

private:
    bool need(std::size_t n)
    {
        if (!m_ok || remaining() < n) {
            fail();
            return false;
        }
        return true;
    }
    template <typename T>
    T fixed()
    {
        T v{};
        if (!need(sizeof v))
            return v;
        std::memcpy(&v, m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }

    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

} // namespace sestava::page::detail
