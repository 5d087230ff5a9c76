#pragma once
// A JSON data set's rows: the array of objects found at a member path. The
// fields are every key of those objects, in the order first seen; a missing
// key is NULL, a nested object or array is its compact JSON text.

#include "data/json_node.h"
#include "data/compact_table.h"

namespace sestava::data {

// Parses UTF-8 JSON and takes the rows from the array at `path` ("" for the
// top level, "a.b" for member b of member a) while parsing, so the document
// tree never holds them. False with the reason in `error`.
bool readJsonTable(const QByteArray& utf8, const QString& path, CompactTable& table, QString& error);

} // namespace sestava::data
