#pragma once
// A JSON data set's rows: the array of objects found at a member path. The
// fields are every key of those objects, in the order first seen; a missing
// key is NULL, a nested object or array is its compact JSON text.

#include "data/json_node.h"
#include "data/compact_table.h"

namespace sestava::data {

// `path`: "" for the top level, "a.b" for member b of member a. False with
// the reason in `error`.
bool jsonTable(const JsonNode& root, const QString& path, CompactTable& table, QString& error);

} // namespace sestava::data
