// A report catalogue file from outside read into its lines.

#include "fuzz_support.h"

#include "app/catalogue_reader.h"

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeScratchFile(QStringLiteral("sestavy.txt"), fuzz::bytesOf(data, size));
    // The file was just written in full, since writeScratchFile aborts otherwise, so a
    // CatalogueReadError counts as a broken property here no matter which bytes the input holds.
    try {
        stitkar2::readCatalogue(path);
    } catch (const stitkar2::CatalogueReadError&) {
        fuzz::fail("a readable catalogue file was refused");
    }
    return 0;
}
