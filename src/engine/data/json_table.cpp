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

} // namespace

bool jsonTable(const JsonNode& root, const QString& path, CompactTable& table, QString& error)
{
    table = {};
    const JsonNode* node = &root;
    QString walked;
    for (const QString& segment : path.split(u'.', Qt::SkipEmptyParts)) {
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

    QHash<QString, int> fieldIndex;
    for (size_t i = 0; i < node->children.size(); ++i) {
        const JsonNode& item = node->children[i];
        if (item.kind != JsonNode::Kind::Object) {
            error = QStringLiteral("%1: prvek %2 pole není objekt").arg(place).arg(i + 1);
            return false;
        }
        for (const QString& key : item.keys) {
            if (!fieldIndex.contains(key)) {
                fieldIndex.insert(key, int(table.fields.size()));
                table.fields.append(key);
            }
        }
    }
    // A row holds only the keys its object has, in field order; of a key
    // given twice the last value counts.
    std::vector<std::pair<int, const JsonNode*>> cells;
    for (const JsonNode& item : node->children) {
        cells.clear();
        for (qsizetype k = 0; k < item.keys.size(); ++k)
            cells.emplace_back(fieldIndex.value(item.keys.at(k)), &item.children[size_t(k)]);
        std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c + 1 < cells.size() && cells[c + 1].first == cells[c].first)
                continue;
            if (!addValue(table, cells[c].first, *cells[c].second)) {
                error = QStringLiteral("%1: prvek %2 pole je příliš velký").arg(place).arg(table.rowCount() + 1);
                return false;
            }
        }
        table.endRow();
    }
    return true;
}

} // namespace sestava::data
