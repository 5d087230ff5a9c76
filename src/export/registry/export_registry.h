#pragma once
// The one list of export formats. The command-line tool, the preview's export
// menu, quick export and the export components all take formats from here.

#include "export/core/exporter.h"

#include <QString>

#include <vector>

namespace sestava::exporting {

// Every format, in the order of the export menu.
const std::vector<const Exporter*>& exporters();
// nullptr for an unknown id (compared without case).
const Exporter* findExporter(const QString& id);

} // namespace sestava::exporting
