#pragma once
// An HTML page of the whole report: each report page a box of its paper
// size in millimetres holding its text as placed boxes and its lines,
// frames, shapes and pictures as inline SVG. Written page by page, so memory
// stays flat however many pages the report has.

#include "export/core/exporter.h"
#include "export/core/item_filter.h"
#include "export/svg/svg_page_writer.h"

#include <QIODevice>

namespace sestava::exporting {
class ExportSink;
class PictureStore;
} // namespace sestava::exporting

namespace sestava::exporting::html {

struct DocumentSettings {
    bool fixedWidth = true; // pages keep their paper width, else they take the window's
    bool background = false; // fills of frames and shapes
    bool centered = false;
    bool print = false;     // the browser's print dialog opens on load
    bool table = false;     // tables through the grid builder instead of placed boxes
    bool emptyLines = true; // tables: rows with nothing in them stay
    QString title;
    ItemFilter items; // DataOnly
};

class DocumentWriter {
public:
    DocumentWriter(const page::PreparedReport& report, PictureStore& pictures, const DocumentSettings& settings);

    // Every page into `out`; the job's progress after each. False with a
    // Czech message, or with none when cancelled.
    bool write(QIODevice& out, const ExportJob& job, QString* error);

private:
    QString head() const;
    bool writePages(QIODevice& out, const ExportJob& job, QString* error);
    bool writePage(QIODevice& out, const page::PreparedPage& page, int index, QString* error);

    const page::PreparedReport& m_report;
    DocumentSettings m_settings;
    PictureStore& m_pictures;
    svg::PageWriter m_graphics;
};

} // namespace sestava::exporting::html
