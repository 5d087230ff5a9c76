/*
 * Builds the export formats once, on first use, and hands them out as plain pointers. One static
 * list owns the exporters and a second one holds the pointers that callers see; lookup by id walks
 * that second list.
 */
#include "export/registry/export_registry.h"

#include "export/docx/docx_exporter.h"
#include "export/dotmatrix/dotmatrix_exporter.h"
#include "export/html/html_exporter.h"
#include "export/image/image_exporters.h"
#include "export/pdf/pdf_exporter.h"
#include "export/svg/svg_exporter.h"
#include "export/tiff/tiff_exporter.h"
#include "export/xlsx/xlsx_exporter.h"
#include "export/xml/xml_exporter.h"

#include <memory>

namespace sestava::exporting {

namespace {

// Each format adds one line here, in the order of the export menu.
std::vector<std::unique_ptr<const Exporter>> makeExporters()
{
    std::vector<std::unique_ptr<const Exporter>> list;
    list.push_back(std::make_unique<PdfExporter>());
    list.push_back(std::make_unique<HtmlExporter>());
    list.push_back(std::make_unique<XlsxExporter>());
    list.push_back(std::make_unique<TiffExporter>());
    list.push_back(std::make_unique<XmlExporter>());
    list.push_back(std::make_unique<DocxExporter>());
    list.push_back(std::make_unique<JpegExporter>());
    list.push_back(std::make_unique<BmpExporter>());
    list.push_back(std::make_unique<GifExporter>());
    list.push_back(std::make_unique<SvgExporter>());
    list.push_back(std::make_unique<DotMatrixExporter>());
    return list;
}

} // namespace

// `owned` has to come first, since `list` is filled from it. Both are static, so the pointers stay
// valid until the program shuts down and callers must not delete them. Initialisation of local
// statics is thread-safe in C++.
const std::vector<const Exporter*>& exporters()
{
    static const auto owned = makeExporters();
    static const std::vector<const Exporter*> list = [] {
        std::vector<const Exporter*> pointers;
        for (const auto& exporter : owned)
            pointers.push_back(exporter.get());
        return pointers;
    }();
    return list;
}

// Searches in menu order, so if two formats shared an id, the earlier one would be returned.
const Exporter* findExporter(const QString& id)
{
    for (const Exporter* exporter : exporters())
        if (exporter->id().compare(id, Qt::CaseInsensitive) == 0)
            return exporter;
    return nullptr;
}

} // namespace sestava::exporting
