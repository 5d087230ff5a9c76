#pragma once
// A data field dragged from the data tree: its drag data, and what a band
// makes of it when it is dropped there (a text object bound to the field,
// "[DataSet.field]", placed where it fell; one undo step).

#include <QPointF>
#include <QString>

class QMimeData;

namespace sestava {
class Band;
class TextObject;
} // namespace sestava

namespace sestava::designer {

class DesignerDocument;

QString fieldMimeType();
QMimeData* fieldMimeData(const QString& dataSet, const QString& field);
bool hasField(const QMimeData& data);

// `position` in mm within the band. nullptr (nothing changed) when `data`
// holds no field or the document refuses the object.
TextObject* dropField(DesignerDocument& document, const QMimeData& data, Band& band, QPointF position);

} // namespace sestava::designer
