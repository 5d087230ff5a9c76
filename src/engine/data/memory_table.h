#pragma once
// Rows held in memory: what the file readers produce and what a key
// relation indexes.

#include <QStringList>
#include <QVariant>

#include <vector>

namespace sestava::data {

struct MemoryTable {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows; // each as long as `fields`
};

} // namespace sestava::data
