#pragma once
// The print dialog in front of the widget-free printing.

#include "export/print/print_pages.h"

class QWidget;

namespace sestava::print {

// The print dialog (printer, range incl. the current page and page lists,
// copies, collate, duplex where offered), then printing with a progress
// dialog that can cancel. Errors are shown to the user. Returns whether it printed.
bool printWithDialog(QWidget* parent, page::PreparedReport& report, int currentPage, const PrintDefaults& defaults);

} // namespace sestava::print
