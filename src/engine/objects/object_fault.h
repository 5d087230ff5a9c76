#pragma once
// A diagnostic placed at a template object: its name, line and column.

#include "model/diagnostics.h"
#include "model/report_item.h"

namespace sestava {

inline Diagnostic objectFault(const ReportItem& item, FaultKind kind, QString message)
{
    Diagnostic d;
    d.kind = kind;
    d.message = std::move(message);
    d.object = item.name();
    d.line = item.sourcePosition().line;
    d.column = item.sourcePosition().column;
    return d;
}

} // namespace sestava
