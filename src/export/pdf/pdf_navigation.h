#pragma once
// Links and bookmarks: link annotations of each page, the named
// destinations they jump to (resolved at the end, when every page's height
// is known) and the outline.

#include "export/pdf/pdf_page_painter.h"
#include "page/prepared_report.h"

#include <QByteArray>

#include <map>
#include <utility>
#include <vector>

namespace sestava::pdf {

class PdfBytes;
class PdfFile;

// Where the pages are: object numbers and heights in points, by 0-based page.
struct PageDirectory {
    int firstObject = 0; // page i is object firstObject + 2 * i, its content the next one
    std::vector<double> heightsPt;

    int count() const { return int(heightsPt.size()); }
    int pageObject(int page) const { return firstObject + 2 * page; }
    // "[n 0 R/XYZ 0 top null]": the page at `yMm` from its top; page clamped into range.
    void appendDestination(PdfBytes& out, int page, double yMm) const;
};

class LinkWriter {
public:
    // Writes the annotations of one page's links and appends "/Annots[...]"
    // to the page dictionary (nothing when there are none). Links to pages
    // outside 0..pageCount-1 are left out.
    void writeAnnotations(PdfFile& file, const std::vector<PageLink>& links, int pageCount, PdfBytes& pageDict);

    bool hasDestinations() const { return !m_destinations.empty(); }
    // The /Dests dictionary object; call once all pages are written.
    int writeDestinations(PdfFile& file, const PageDirectory& pages) const;

private:
    // (page, y in hundredths of a mm) -> destination name
    std::map<std::pair<int, long long>, QByteArray> m_destinations;
};

// Writes the outline tree and returns its root object, 0 when `entries` is empty.
int writeOutline(PdfFile& file, const std::vector<page::OutlineEntry>& entries, const PageDirectory& pages);

} // namespace sestava::pdf
