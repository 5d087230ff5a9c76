#pragma once
// How diagnostics name a template item and point at it.

#include "model/diagnostics.h"

#include <QString>

namespace sestava {
class ReportItem;
}

namespace sestava::io {

// "<band> typu GroupFooter „Skupina1“", "<text> „Text1“", "<page>".
QString describeItem(const ReportItem& item);

// A template fault about `item`, at its place in the file.
Diagnostic itemDiagnostic(const ReportItem& item, Severity severity, const QString& message);

} // namespace sestava::io
