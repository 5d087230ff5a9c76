/*
 * Packs a field reference into drag data and, on a drop, turns it into a text object inserted
 * through the document.
 */
#include "designer/data/field_drop.h"

#include "designer/document/designer_document.h"
#include "model/band.h"
#include "objects/text_object.h"

#include <QMimeData>

#include <algorithm>

namespace sestava::designer {

QString fieldMimeType()
{
    return QStringLiteral("application/x-sestava-field");
}

QMimeData* fieldMimeData(const QString& dataSet, const QString& field)
{
    auto* data = new QMimeData;
    const QString reference = dataSet + u'.' + field;
    data->setData(fieldMimeType(), reference.toUtf8());
    // Dropped into a text editor it reads as an insert.
    data->setText(u'[' + reference + u']');
    return data;
}

bool hasField(const QMimeData& data)
{
    return data.hasFormat(fieldMimeType());
}

TextObject* dropField(DesignerDocument& document, const QMimeData& data, Band& band, QPointF position)
{
    const QString reference = QString::fromUtf8(data.data(fieldMimeType()));
    // Takes all after the first dot: "Orders.id" gives "id", while "Orders." gives nothing and is
    // refused.
    const QString field = reference.section(u'.', 1);
    if (!hasField(data) || field.isEmpty())
        return nullptr;
    auto text = std::make_unique<TextObject>();
    text->setName(document.uniqueName(QStringLiteral("Text")));
    text->text = u'[' + reference + u']';
    text->left = std::max(0.0, position.x());
    // Keeps the text within the band's height: at y 8 in a band of 10, a text 4 high lands at 6.
    // The inner max keeps the upper bound from going below zero when the text is taller than the
    // band.
    text->top = std::clamp(position.y(), 0.0, std::max(0.0, band.height - text->height));
    return static_cast<TextObject*>(document.insertItem(std::move(text), &band));
}

} // namespace sestava::designer
