#pragma once
// Builds a report from the element tree of a current-version template.

#include "io/xml_tree.h"
#include "model/diagnostics.h"

namespace sestava {
class KindRegistry;
class Report;
}

namespace sestava::io {

// Fills the (empty) report from `root`, the <sestava> element. Every fault
// goes to `diagnostics` with the position of its element; reading goes on
// past each fault.
void readReportTree(Report& into, const XmlElement& root, const KindRegistry& kinds,
                    Diagnostics& diagnostics);

} // namespace sestava::io
