#pragma once
// word/document.xml of a prepared report: each page a table, pages of one
// paper size a section.

#include "export/core/exporter.h"
#include "export/docx/docx_media.h"
#include "export/grid/grid_builder.h"

#include <QByteArray>

namespace sestava::exporting::docx {

// The document body, pictures collected in `media`. False with a Czech
// message in `error`, or with it empty when `job` cancelled.
bool writeDocumentXml(const ExportJob& job, const GridOptions& grid, MediaStore& media, QByteArray* document,
                      QString* error);

// The font and size most texts of the first page use: the document's default.
page::FontKey commonFont(const page::PreparedReport& report);

} // namespace sestava::exporting::docx
