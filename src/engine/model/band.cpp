/*
 * Decides which items may sit inside a band and finds a band's children by type. The lookups
 * filter the item's child list by class on each call, so they reflect the tree as it stands. The
 * nesting check combines the two band types with a search for siblings that would fill the same
 * single place.
 */
#include "model/band.h"

#include "model/report_object.h"

namespace sestava {

namespace {

// Whether `owner` already has a sub-band of type `t` other than `except`.
bool hasOtherSubBand(const Band& owner, Band::Type t, const ReportItem& except)
{
    // Skipping `except` lets an item that is already a child be checked again without counting as
    // its own rival.
    for (Band* b : owner.subBands())
        if (b->type == t && b != &except)
            return true;
    return false;
}

bool hasOtherSubBandOf(const Band& owner, std::initializer_list<Band::Type> types,
                       const ReportItem& except)
{
    for (Band::Type t : types)
        if (hasOtherSubBand(owner, t, except))
            return true;
    return false;
}

} // namespace

Band::Band(QObject* parent) : ReportItem(parent) {}

bool Band::isDataBand() const
{
    return type == Type::MasterData || type == Type::DetailData || type == Type::SubdetailData;
}

std::vector<Band*> Band::subBands() const
{
    return childItems<Band>();
}

std::vector<ReportObject*> Band::objects() const
{
    return childItems<ReportObject>();
}

Band* Band::subBand(Type t) const
{
    for (Band* b : subBands())
        if (b->type == t)
            return b;
    return nullptr;
}

bool Band::acceptsChild(const ReportItem& child) const
{
    // Report objects fit in a band of any type, so they are settled before the band rules.
    if (qobject_cast<const ReportObject*>(&child))
        return true;
    const auto* band = qobject_cast<const Band*>(&child);
    if (!band)
        return false;

    // Any band may carry one child band, printed right after it.
    if (band->type == Type::Child)
        return !hasOtherSubBand(*this, Type::Child, child);

    if (isDataBand()) {
        // Headers and footers are limited to one each, while detail bands may repeat. Subdetail
        // may nest in subdetail to any depth, but detail goes only directly under master data.
        switch (band->type) {
        case Type::DataHeader:
        case Type::DataFooter:
            return !hasOtherSubBand(*this, band->type, child);
        case Type::DetailData:
            return type == Type::MasterData;
        case Type::SubdetailData:
            return type == Type::DetailData || type == Type::SubdetailData;
        default:
            return false;
        }
    }

    if (type == Type::GroupHeader) {
        switch (band->type) {
        case Type::GroupFooter:
            return !hasOtherSubBand(*this, Type::GroupFooter, child);
        // A group wraps either a nested group or the data band it groups, once.
        case Type::GroupHeader:
        case Type::MasterData:
            // Both types share one place: a group header that already holds a nested group refuses
            // a master data band, and the reverse.
            return !hasOtherSubBandOf(*this, {Type::GroupHeader, Type::MasterData}, child);
        default:
            return false;
        }
    }
    return false;
}

} // namespace sestava
