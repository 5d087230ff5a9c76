#pragma once
// Czech names of the template's enum values as the inspector offers them.
// Proper names (barcode symbologies, database drivers, chart themes) stay
// as they are.

#include <QMetaEnum>
#include <QString>

namespace sestava::designer {

QString czechEnumName(const QMetaEnum& meta, const char* key);

} // namespace sestava::designer
