#include "data/json_table.h"

#include <QHash>

namespace sestava::data {

bool jsonTable(const JsonNode& root, const QString& path, MemoryTable& table, QString& error)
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
    table.rows.reserve(node->children.size());
    for (const JsonNode& item : node->children) {
        std::vector<QVariant>& row = table.rows.emplace_back(size_t(table.fields.size()));
        for (qsizetype k = 0; k < item.keys.size(); ++k)
            row[size_t(fieldIndex.value(item.keys.at(k)))] = item.children[size_t(k)].fieldValue();
    }
    return true;
}

} // namespace sestava::data
