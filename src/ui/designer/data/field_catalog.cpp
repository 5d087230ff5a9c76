/*
 * Stores learnt fields and signals real changes only; a first, empty list counts as one, hence the
 * contains() test.
 */
#include "designer/data/field_catalog.h"

namespace sestava::designer {

void FieldCatalog::setFields(const QString& dataSet, const QStringList& fields)
{
    if (m_fields.value(dataSet) == fields && m_fields.contains(dataSet))
        return;
    m_fields.insert(dataSet, fields);
    emit changed(dataSet);
}

} // namespace sestava::designer
