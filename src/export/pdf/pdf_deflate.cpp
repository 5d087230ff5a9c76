/*
 * Compresses whole buffers into zlib streams with one libdeflate compressor, held for the object's
 * lifetime.
 */
#include "export/pdf/pdf_deflate.h"

#include <libdeflate.h>

namespace sestava::pdf {

Deflater::Deflater(int level)
    : m_compressor(libdeflate_alloc_compressor(level))
{
}

Deflater::~Deflater()
{
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

const std::vector<char>& Deflater::compress(const char* data, std::size_t size)
{
    // The bound covers the worst case, so the output always fits. isValid must hold before the
    // call.
    m_out.resize(libdeflate_zlib_compress_bound(m_compressor, size));
    const std::size_t written = libdeflate_zlib_compress(m_compressor, data, size, m_out.data(), m_out.size());
    m_out.resize(written);
    return m_out;
}

} // namespace sestava::pdf
