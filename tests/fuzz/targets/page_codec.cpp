// Bytes from outside decoded as a prepared page; a page that decodes must
// encode and decode again to the same page and the same bytes.

#include "fuzz_support.h"

#include "page/page_codec.h"

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<page::PreparedPage> page =
        page::decodePage(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!page)
        return 0;
    const QByteArray encoded = page::encodePage(*page);
    const std::optional<page::PreparedPage> again = page::decodePage(encoded);
    if (!again)
        fuzz::fail("an encoded page does not decode");
    if (page::encodePage(*again) != encoded)
        fuzz::fail("decode -> encode -> decode -> encode changes the bytes");
    return 0;
}
