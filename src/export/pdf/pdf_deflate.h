#pragma once
// zlib-format compression (the FlateDecode filter) with libdeflate; one
// compressor and output buffer reused for every stream.

#include <cstddef>
#include <vector>

struct libdeflate_compressor;

namespace sestava::pdf {

class Deflater {
public:
    // Measured on 2,000 pages of a payments list: level 1 writes in 0.33 s
    // and 4.0 MB, level 6 in 0.47 s and 3.6 MB, level 9 in 0.78 s and 3.4 MB.
    // Level 1 it is: on the W1 list and the W2 labels it takes a quarter off
    // the whole run for 4–11 % more bytes.
    explicit Deflater(int level = 1);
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
