#pragma once
// Script handlers may change the template's objects while a fill runs
// (colours, texts, sizes). A fill may take several passes over the same
// template, so it notes every property first and puts back what a script
// changed before the next pass.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace sestava {

class Report;

class PropertySnapshot {
public:
    // Notes the properties of every band and object of the report.
    explicit PropertySnapshot(const Report& report);
    // Writes back the values that differ from the ones noted.
    void restore();

private:
    struct Entry {
        QPointer<QObject> item;
        std::vector<QVariant> values; // by property index
    };
    std::vector<Entry> m_entries;
};

} // namespace sestava
