#pragma once
// Czech names the inspector and the report tree show: of the template's
// enum values (proper names such as barcode symbologies, database drivers
// and chart themes stay as they are) and of the kinds of items.

#include <QMetaEnum>
#include <QString>

namespace sestava {
class ReportItem;
}

namespace sestava::designer {

QString czechEnumName(const QMetaEnum& meta, const char* key);
// The kind's caption ("Text", "Pás"), or its element name when it has none.
QString kindCaption(const ReportItem& item);

} // namespace sestava::designer
