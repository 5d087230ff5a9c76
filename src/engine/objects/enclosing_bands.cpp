#include "objects/enclosing_bands.h"

#include "model/band.h"

namespace sestava {

const Band* bandWalking(const ReportItem& item, const QString& dataSet)
{
    for (const QObject* p = item.parent(); p; p = p->parent()) {
        const auto* band = qobject_cast<const Band*>(p);
        if (band && !dataSet.isEmpty() && band->dataSet.trimmed() == dataSet)
            return band;
    }
    return nullptr;
}

} // namespace sestava
