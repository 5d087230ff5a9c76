#pragma once
// JSON read into a small tree that keeps object members in document order
// (QJsonObject sorts them, and a data set's fields should come in the order
// the file names them). Errors give line and character.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace sestava::data {

struct JsonNode {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    QVariant scalar;                // Bool: bool; Number: qlonglong or double; String: QString
    QStringList keys;               // Object: member names, in document order
    std::vector<JsonNode> children; // Array: the items; Object: the member values

    // The member named `key` of an object, nullptr when absent.
    const JsonNode* member(const QString& key) const;
    // The value for a data set field: scalars as they are, nested values as compact JSON text.
    QVariant fieldValue() const;
};

// Takes the items of one array out of the document while it is parsed, so
// that the tree never holds them all: `path` names the array as object
// members from the top ("" for the top level, "a.b" for member b of member
// a; the first member of a name counts). `take` gets each item with its
// index; the array stays in the tree, empty.
struct JsonArrayTaker {
    QStringList path;
    std::function<void(JsonNode&& item, size_t index)> take;
};

// UTF-8 JSON text (RFC 8259). False with "řádek L, znak C: reason" in `error`.
bool parseJson(const QByteArray& utf8, JsonNode& root, QString& error, const JsonArrayTaker* taker = nullptr);

QString compactJson(const JsonNode& node);

} // namespace sestava::data
