/*
 * Gives a new cross-table its default fonts, size and thin frame on every side, splits its field
 * lists into names and makes its filler.
 */
#include "objects/crosstab_object.h"

#include "objects/crosstab_filler.h"

namespace sestava {

CrossTabObject::CrossTabObject(QObject* parent)
    : ReportObject(parent)
    , headerFont(QStringLiteral("Arial"), 9, QFont::Bold)
    , cellFont(QStringLiteral("Arial"), 9)
{
    width = 120.0;
    height = 20.0;
    for (FrameLine& side : frame.sides) {
        side.visible = true;
        side.width = 0.2;
    }
}

// Order and duplicates are kept: " a; ;b;a" gives a, b, a, and an empty text gives an empty list.
QStringList CrossTabObject::fieldList(const QString& fields)
{
    QStringList list;
    for (const QString& part : fields.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            list.append(name);
    }
    return list;
}

std::unique_ptr<ObjectFiller> CrossTabObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<CrossTabFiller>(*this, compiler);
}

} // namespace sestava
