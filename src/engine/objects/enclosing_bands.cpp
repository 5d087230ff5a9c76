#include "objects/enclosing_bands.h"

#include "model/band.h"
#include "model/report_page.h"

namespace sestava {

namespace {

bool walks(const Band& band, const QString& dataSet)
{
    return band.dataSet.trimmed() == dataSet;
}

const Band* walkingBelow(const QObject& holder, const QString& dataSet)
{
    for (const Band* band : holder.findChildren<Band*>()) {
        if (walks(*band, dataSet))
            return band;
    }
    return nullptr;
}

// Bands that print while any data band of their page is on a row.
bool printsAmidTheRows(Band::Type type)
{
    switch (type) {
    case Band::Type::PageHeader:
    case Band::Type::PageFooter:
    case Band::Type::ColumnHeader:
    case Band::Type::ColumnFooter:
    case Band::Type::Overlay:
        return true;
    default:
        return false;
    }
}

} // namespace

const Band* bandWalking(const ReportItem& item, const QString& dataSet)
{
    if (dataSet.isEmpty())
        return nullptr;
    for (const QObject* p = item.parent(); p; p = p->parent()) {
        const auto* band = qobject_cast<const Band*>(p);
        if (!band)
            continue;
        if (walks(*band, dataSet))
            return band;
        // A group's header and footer print on the row of the data band it groups.
        if (band->type == Band::Type::GroupHeader) {
            if (const Band* inner = walkingBelow(*band, dataSet))
                return inner;
        }
        if (printsAmidTheRows(band->type) && band->parent()) {
            if (const Band* any = walkingBelow(*band->parent(), dataSet))
                return any;
        }
    }
    return nullptr;
}

} // namespace sestava
