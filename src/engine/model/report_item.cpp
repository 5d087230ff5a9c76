/*
 * Reads an item's element name from its class info and refuses children by default.
 */
#include "model/report_item.h"

#include <QMetaClassInfo>

namespace sestava {

ReportItem::ReportItem(QObject* parent) : QObject(parent) {}

QString ReportItem::elementName() const
{
    // metaObject() is virtual, so this names the actual class even through a base pointer.
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfClassInfo("element");
    return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

bool ReportItem::acceptsChild(const ReportItem&) const
{
    return false;
}

} // namespace sestava
