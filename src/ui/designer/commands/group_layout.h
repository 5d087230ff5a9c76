#pragma once
// Aligning, sizing and spacing a group of selected objects, each as one
// undo step. The first selected object is the one the others follow.

#include <QList>

namespace sestava {
class ReportObject;
}

namespace sestava::designer {

class DesignerDocument;

enum class Alignment { Left, Right, Top, Bottom, HorizontalCenter, VerticalCenter };
enum class SameSize { Width, Height };

bool alignObjects(DesignerDocument& document, const QList<ReportObject*>& objects, Alignment alignment);
bool sizeObjects(DesignerDocument& document, const QList<ReportObject*>& objects, SameSize size);
// Equal gaps between the objects, from the first to the last along the axis.
bool spaceObjects(DesignerDocument& document, const QList<ReportObject*>& objects, Qt::Orientation orientation);

} // namespace sestava::designer
