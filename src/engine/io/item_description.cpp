/*
 * Builds the text by which messages name an item, and diagnostics that carry its name and
 * position.
 */
#include "io/item_description.h"

#include "io/property_codec.h"
#include "model/report_item.h"

namespace sestava::io {

QString describeItem(const ReportItem& item)
{
    QString out = u'<' + item.elementName() + u'>';
    const QMetaObject* meta = item.metaObject();
    const int typeIndex = meta->indexOfProperty("type");
    // The type is read through Qt's property system, so this works for any item class. A `type`
    // property that is not an enum is left out of the text.
    if (typeIndex >= 0 && meta->property(typeIndex).isEnumType()) {
        const QMetaProperty type = meta->property(typeIndex);
        out += QStringLiteral(" typu ") + encodeValue(type, type.read(&item));
    }
    if (!item.name().isEmpty())
        out += QStringLiteral(" „") + item.name() + QStringLiteral("“");
    return out;
}

Diagnostic itemDiagnostic(const ReportItem& item, Severity severity, const QString& message)
{
    Diagnostic d;
    d.severity = severity;
    d.kind = FaultKind::Template;
    d.message = message;
    d.object = item.name();
    d.line = item.sourcePosition().line;
    d.column = item.sourcePosition().column;
    return d;
}

} // namespace sestava::io
