#include "rep/rep_export_filter.h"

#include <algorithm>

namespace sestava::rep {
namespace {

// Export components live on the UI thread only, so a plain list serves.
std::vector<TrepExportFilter*>& registry()
{
    static std::vector<TrepExportFilter*> filters;
    return filters;
}

} // namespace

TrepExportFilter::TrepExportFilter(QObject* owner) : QObject(owner)
{
    registry().push_back(this);
}

TrepExportFilter::~TrepExportFilter()
{
    auto& filters = registry();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

std::vector<TrepExportFilter*> TrepExportFilter::registered()
{
    return registry();
}

TrepExportFilter* TrepExportFilter::registered(const QString& formatId)
{
    for (TrepExportFilter* filter : registry())
        if (filter->formatId() == formatId)
            return filter;
    return nullptr;
}

} // namespace sestava::rep
