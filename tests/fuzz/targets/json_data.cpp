// JSON from outside parsed as a tree, and read as a data set's rows at the
// top level and at the first member of the top object.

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
    const QByteArray bytes = fuzz::bytesOf(data, size);
    data::JsonNode root;
    QString error;
    if (!data::parseJson(bytes, root, error))
        return 0;
    data::compactJson(root);
    data::CompactTable top;
    data::readJsonTable(bytes, QString(), top, error);
    if (root.kind == data::JsonNode::Kind::Object && !root.keys.isEmpty()) {
        data::CompactTable member;
        data::readJsonTable(bytes, root.keys.first(), member, error);
    }
    return 0;
}
