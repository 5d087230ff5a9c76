/*
 * Turns one array of JSON objects into a CompactTable, a row for each object. readJsonTable() has
 * the parser pass every item to RowBuilder as soon as it is read, so the array never stands in
 * memory as a whole tree. RowBuilder cannot stop the parser; it records its first fault and
 * ignores later items, and the fault is looked at once the path has proved to lead to an array.
 */
#include "data/json_table.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace sestava::data {

namespace {

// JSON null is left out: a field the row does not have is NULL.
bool addValue(CompactTable& table, int field, const JsonNode& value)
{
    switch (value.kind) {
    case JsonNode::Kind::Null:
        return true;
    case JsonNode::Kind::Bool:
        return table.addBool(field, value.scalar.toBool());
    case JsonNode::Kind::Number:
        // The parser keeps integers and doubles apart; so does the table, which spares large
        // integers the rounding of a double.
        if (value.scalar.typeId() == QMetaType::LongLong)
            return table.addInteger(field, value.scalar.toLongLong());
        return table.addDouble(field, value.scalar.toDouble());
    case JsonNode::Kind::String:
        return table.addText(field, value.scalar.toString());
    case JsonNode::Kind::Array:
    case JsonNode::Kind::Object:
        return table.addText(field, compactJson(value));
    }
    return true;
}

// The rows, built as the parser hands over the array's items one by one.
class RowBuilder {
public:
    explicit RowBuilder(CompactTable& table) : m_table(table) {}

    void take(const JsonNode& item, size_t index)
    {
        if (m_failed)
            return;
        if (item.kind != JsonNode::Kind::Object) {
            m_failed = true;
            m_fault = QStringLiteral("prvek %1 pole není objekt").arg(index + 1);
            return;
        }
        // A row holds only the keys its object has, in field order; of a
        // key given twice the last value counts.
        m_cells.clear();
        // The cells point into the item, so they are good only during this call. m_cells is a
        // member to reuse its memory from row to row.
        for (qsizetype k = 0; k < item.keys.size(); ++k)
            m_cells.emplace_back(fieldOf(item.keys.at(k)), &item.children[size_t(k)]);
        // Stability keeps equal fields in document order, so the loop below can skip all but the
        // last. A first item {"b":1,"a":2,"b":3} numbers b as 0 and a as 1, sorts to b=1, b=3, a=2
        // and stores b=3 and a=2.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t c = 0; c < m_cells.size(); ++c) {
            if (c + 1 < m_cells.size() && m_cells[c + 1].first == m_cells[c].first)
                continue;
            if (!addValue(m_table, m_cells[c].first, *m_cells[c].second)) {
                // The row stays unfinished in the table, so after a false result the table must
                // not be used.
                m_failed = true;
                m_fault = QStringLiteral("prvek %1 pole je příliš velký").arg(index + 1);
                return;
            }
        }
        m_table.endRow();
    }
    // Empty while every item made a row.
    const QString& fault() const { return m_fault; }

private:
    int fieldOf(const QString& key)
    {
        const auto it = m_fieldIndex.constFind(key);
        if (it != m_fieldIndex.constEnd())
            return *it;
        // A key first met in a later item adds a field at the end; the rows before it have no
        // value there.
        const int index = int(m_table.fields.size());
        m_fieldIndex.insert(key, index);
        m_table.fields.append(key);
        return index;
    }

    CompactTable& m_table;
    QHash<QString, int> m_fieldIndex; // fields in the order first seen
    std::vector<std::pair<int, const JsonNode*>> m_cells;
    bool m_failed = false;
    QString m_fault;
};

} // namespace

bool readJsonTable(const QByteArray& utf8, const QString& path, CompactTable& table, QString& error)
{
    table = {};
    RowBuilder rows(table);
    // Skipping empty parts turns an empty path into no steps at all, which names the top-level
    // array.
    const JsonArrayTaker taker{path.split(u'.', Qt::SkipEmptyParts),
                               [&rows](JsonNode&& item, size_t index) { rows.take(item, index); }};
    JsonNode root;
    if (!parseJson(utf8, root, error, &taker))
        return false;
    // The taken array is still in the tree, though empty, so this walk can tell a missing member,
    // a value that is no object and an end that is no array from one another.
    const JsonNode* node = &root;
    QString walked;
    for (const QString& segment : taker.path) {
        if (node->kind != JsonNode::Kind::Object) {
            error = walked.isEmpty()
                        ? QStringLiteral("cesta „%1“: data souboru nejsou objekt se členy").arg(path)
                        : QStringLiteral("cesta „%1“: „%2“ není objekt se členy").arg(path, walked);
            return false;
        }
        walked += walked.isEmpty() ? segment : u'.' + segment;
        node = node->member(segment);
        if (!node) {
            error = QStringLiteral("cesta „%1“: člen „%2“ v souboru není; zkontrolujte cestu datové sady").arg(path, walked);
            return false;
        }
    }
    const QString place = path.isEmpty() ? QStringLiteral("data souboru") : QStringLiteral("„%1“").arg(path);
    if (node->kind != JsonNode::Kind::Array) {
        error = QStringLiteral("%1 nejsou pole objektů; zadejte cestu k poli (např. „data.radky“)").arg(place);
        return false;
    }
    // The first array on the path is the one whose items became rows.
    if (!rows.fault().isEmpty()) {
        error = QStringLiteral("%1: %2").arg(place, rows.fault());
        return false;
    }
    return true;
}

} // namespace sestava::data
