#pragma once
// zlib-format compression (the FlateDecode filter) with libdeflate; one
// compressor and output buffer reused for every stream.

#include <cstddef>
#include <vector>

struct libdeflate_compressor;

namespace sestava::pdf {

class Deflater {
public:
    // Level 6 writes about as small as 9 at a third of the time on
    // content streams.
    explicit Deflater(int level = 6);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool isValid() const { return m_compressor != nullptr; }
    // The compressed bytes stay valid until the next call.
    const std::vector<char>& compress(const char* data, std::size_t size);

private:
    libdeflate_compressor* m_compressor = nullptr;
    std::vector<char> m_out;
};

} // namespace sestava::pdf
