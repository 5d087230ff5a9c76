/*
 * Answers the script engine's field lookups from a vector that a test fills. A field's slot is its
 * index, given by add and found again by fieldSlot; set and fieldValue expect such a slot. Nothing
 * is removed, so slots stay valid, and the counters tell lookups from reads.
 */
#pragma once
// A fill's field access in miniature: named fields with values a test sets.

#include "script/script_engine.h"

#include <QString>
#include <QVariant>

#include <vector>

class FakeFields : public sestava::script::FieldAccess {
public:
    // Adds DataSet.Field with a value; returns its slot.
    int add(const QString& dataSet, const QString& field, const QVariant& value)
    {
        m_fields.push_back(Field{dataSet, field, value});
        return int(m_fields.size() - 1);
    }
    void set(int slot, const QVariant& value) { m_fields[size_t(slot)].value = value; }

    int fieldSlot(const QString& dataSet, const QString& field) override
    {
        ++lookups;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].dataSet == dataSet && m_fields[i].field == field)
                return int(i);
        }
        return -1;
    }
    QVariant fieldValue(int slot) const override
    {
        ++reads;
        return m_fields[size_t(slot)].value;
    }

    int lookups = 0;
    // Mutable because fieldValue is const and still counts its calls.
    mutable int reads = 0;

private:
    struct Field {
        QString dataSet;
        QString field;
        QVariant value;
    };
    std::vector<Field> m_fields;
};
