// JSON from outside parsed and turned into a data set's rows, at the top
// level and at the first member of the top object.

#include "fuzz_support.h"

#include "data/json_table.h"

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    data::JsonNode root;
    QString error;
    if (!data::parseJson(fuzz::bytesOf(data, size), root, error))
        return 0;
    data::compactJson(root);
    data::CompactTable top;
    data::jsonTable(root, QString(), top, error);
    if (root.kind == data::JsonNode::Kind::Object && !root.keys.isEmpty()) {
        data::CompactTable member;
        data::jsonTable(root, root.keys.first(), member, error);
    }
    return 0;
}
