#pragma once
// How diagnostics name a template item.

#include <QString>

namespace sestava {
class ReportItem;
}

namespace sestava::io {

// "<band> typu GroupFooter „Skupina1“", "<text> „Text1“", "<page>".
QString describeItem(const ReportItem& item);

} // namespace sestava::io
