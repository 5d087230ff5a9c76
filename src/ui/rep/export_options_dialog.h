#pragma once
// The settings dialog of an export format, built from its options: a check
// box for a yes/no setting, a spin box for a number, a list to pick one of
// its choices, a check list to pick several, a line for text.

#include "export/core/export_options.h"

#include <QString>

#include <vector>

class QWidget;

namespace sestava::rep {

// Shows `values` (every setting present, of its type) and writes the
// user's choices back into them; false when the user cancelled.
bool editExportOptions(QWidget* parent, const QString& title, const std::vector<exporting::ExportOption>& settings,
                       exporting::ExportOptions& values);

} // namespace sestava::rep
