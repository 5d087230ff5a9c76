#pragma once
// Copy and paste of objects as template text: the copied objects go to the
// clipboard inside a small template (one page, one band), so that another
// designer window, or another program's, pastes them through the same
// reader that loads files.

#include <QList>
#include <QString>

class QMimeData;

namespace sestava {
class Band;
class ReportObject;
} // namespace sestava

namespace sestava::designer {

class DesignerDocument;

// The clipboard format of copied objects.
QString objectsMimeType();

QMimeData* copyObjects(const QList<ReportObject*>& objects);
// Inserts the objects of `data` into `band` as one step, selects them and
// returns how many there were; 0 when `data` holds no objects.
int pasteObjects(DesignerDocument& document, const QMimeData& data, Band* band);

} // namespace sestava::designer
