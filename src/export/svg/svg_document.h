#pragma once
// An SVG 1.1 document of one page or of all pages stacked top to bottom,
// written page by page: only one page is in memory at a time.

#include "export/core/exporter.h"
#include "export/core/item_filter.h"
#include "export/svg/style_table.h"
#include "export/svg/svg_page_writer.h"

#include <QIODevice>

namespace sestava::exporting {
class ExportSink;
class PictureStore;
} // namespace sestava::exporting

namespace sestava::exporting::svg {

struct DocumentSettings {
    bool formatted = false;    // indented XML
    bool styleElement = true;  // styles in <style> elements, else attributes
    QString title;
    std::function<QString(int page)> pageHref;
    ItemFilter items; // DataOnly
};

// "#strana3" for the 0-based page 2: the id of a page's group in a document
// of all pages.
QString pageAnchor(int page);
// A file name as a relative href.
QString fileHref(const QString& fileName);

class DocumentWriter {
public:
    DocumentWriter(const page::PreparedReport& report, PictureStore& pictures, const DocumentSettings& settings);

    // Page `index` (0-based) alone into `path`.
    bool writeOnePage(int index, const QString& path, ExportSink& sink, QString* error);
    // Every page into `path`, stacked; calls the job's progress after each.
    bool writeAllPages(const QString& path, ExportSink& sink, const ExportJob& job, QString* error);

private:
    // The page as exported (the filter applied); nullptr with a Czech message.
    std::shared_ptr<const page::PreparedPage> page(int index, QString* error) const;
    void writeStart(QIODevice& out, QSizeF size);
    // The page's group, moved down by `top` mm; false with a Czech message.
    bool writePage(QIODevice& out, const page::PreparedPage& page, int index, double top, QString* error);

    const page::PreparedReport& m_report;
    DocumentSettings m_settings;
    StyleTable m_styles;
    PageWriter m_pages;
};

} // namespace sestava::exporting::svg
