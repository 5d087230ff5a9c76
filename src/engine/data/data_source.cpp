/*
 * Looks a field name up in two passes, so an exact match wins over an earlier name that differs
 * only in case.
 */
#include "data/data_source.h"

namespace sestava::data {

int DataSource::fieldIndex(const QString& field) const
{
    const QStringList& names = fieldNames();
    const qsizetype exact = names.indexOf(field);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace sestava::data
