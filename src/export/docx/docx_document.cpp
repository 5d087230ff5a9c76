/*
 * Writes the main XML part of a DOCX file as one table per report page. A first pass over the
 * pages collects sizes and content bounds, from which the sections and their margins are planned.
 * In the second pass forEachGridPage() drives callbacks that share the XML writer, the current
 * section and the current columns; each table is followed by a tiny paragraph that ends the page,
 * section or document. commonFont() stands apart and finds the prevailing font of the first page.
 */
#include "export/docx/docx_document.h"

#include "export/docx/docx_sections.h"
#include "export/docx/docx_table.h"

#include <QXmlStreamWriter>

#include <map>

namespace sestava::exporting::docx {

using namespace Qt::StringLiterals;

namespace {

QString unreadablePage(int index)
{
    return u"Stranu %1 připravené sestavy nelze přečíst."_s.arg(index + 1);
}

enum class PageEnd { Document, Page, Section };

// A paragraph one point high after a page's table: a page break, the end
// of a section (which starts the next on a new page) or of the document.
void writePageEnd(QXmlStreamWriter& xml, PageEnd end, const Section& section)
{
    xml.writeStartElement(u"w:p"_s);
    xml.writeStartElement(u"w:pPr"_s);
    // Line height is in twentieths of a point and font size in half-points, so 20 and 2 both mean
    // one point. The run with the break repeats the size because the one in pPr covers just the
    // paragraph mark.
    xml.writeEmptyElement(u"w:spacing"_s);
    xml.writeAttribute(u"w:line"_s, u"20"_s);
    xml.writeAttribute(u"w:lineRule"_s, u"exact"_s);
    xml.writeStartElement(u"w:rPr"_s);
    xml.writeEmptyElement(u"w:sz"_s);
    xml.writeAttribute(u"w:val"_s, u"2"_s);
    xml.writeEndElement();
    // The properties of a section sit in its last paragraph, after rPr as the schema orders; only
    // the final section has them in the body.
    if (end == PageEnd::Section)
        writeSectionProperties(xml, section);
    xml.writeEndElement(); // pPr
    if (end == PageEnd::Page) {
        xml.writeStartElement(u"w:r"_s);
        xml.writeStartElement(u"w:rPr"_s);
        xml.writeEmptyElement(u"w:sz"_s);
        xml.writeAttribute(u"w:val"_s, u"2"_s);
        xml.writeEndElement();
        xml.writeEmptyElement(u"w:br"_s);
        xml.writeAttribute(u"w:type"_s, u"page"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // p
}

} // namespace

page::FontKey commonFont(const page::PreparedReport& report)
{
    std::map<page::FontId, int> uses;
    if (report.pages().count() > 0)
        if (const auto first = report.pages().page(0))
            for (const page::Item& item : first->items)
                if (const auto* text = std::get_if<page::TextItem>(&item))
                    for (const page::TextRun& run : text->runs)
                        uses[run.font] += int(run.text.size());
    page::FontId best = 0;
    // Starting at -1 lets even an empty run count, so a negative value below means that no text
    // run was found. On a tie the lower font id stays, as the map is sorted and the test is
    // strict.
    int most = -1;
    for (const auto& [font, count] : uses)
        if (count > most) {
            best = font;
            most = count;
        }
    page::FontKey key = most < 0 ? page::FontKey{u"Liberation Sans"_s, 10.0} : report.font(best);
    key.bold = key.italic = false;
    return key;
}

bool writeDocumentXml(const ExportJob& job, const GridOptions& grid, MediaStore& media, QByteArray* document,
                      QString* error)
{
    const page::PreparedReport& report = job.report;
    const int pageCount = report.pages().count();
    // Both passes count: with 10 pages the first reports 1 to 10 of 20 and the second goes on from
    // there.
    const int steps = 2 * pageCount;

    // First the sizes and the room around the content of every page, so
    // that each section's margins are known before its first page is written.
    std::vector<QSizeF> sizes;
    std::vector<QRectF> bounds;
    for (int i = 0; i < pageCount; ++i) {
        const auto page = report.pages().page(i);
        if (!page) {
            *error = unreadablePage(i);
            return false;
        }
        sizes.push_back(page->size);
        bounds.push_back(contentBounds(*page, grid.keep));
        if (!job.step(i + 1, steps)) {
            error->clear();
            return false;
        }
    }
    const std::vector<Section> sections = planSections(sizes, bounds);

    // The first pass leaves the caller's bytes alone; if the second one fails, they hold
    // unfinished XML.
    document->clear();
    QXmlStreamWriter xml(document);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"w:document"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s, u"w"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s, u"r"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"_s, u"wp"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/drawingml/2006/main"_s, u"a"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/drawingml/2006/picture"_s, u"pic"_s);
    xml.writeStartElement(u"w:body"_s);

    PageTableWriter tables(xml, report, media);
    std::size_t section = 0;
    // Set by beginSheet and read by page, so forEachGridPage() has to call them in that order and
    // keep the columns alive meanwhile.
    const GridColumns* columns = nullptr;
    bool cancelled = false;
    GridSheetCallbacks callbacks;
    callbacks.beginSheet = [&](const GridColumns& sheetColumns) {
        columns = &sheetColumns;
        return true;
    };
    callbacks.page = [&](const GridPage& rows, const page::PreparedPage&) {
        const auto page = report.pages().page(rows.pageIndex);
        if (!page || !columns) {
            *error = unreadablePage(rows.pageIndex);
            return false;
        }
        // The section only moves forward, so pages have to come in ascending order. With sections
        // starting at indexes 0 and 3, page index 3 moves on to the second.
        while (section + 1 < sections.size() && sections[section + 1].firstPage <= rows.pageIndex)
            ++section;
        const Section& current = sections[section];
        const QRectF content = bounds[std::size_t(rows.pageIndex)];
        TablePlacement placement;
        // What the section margin does not cover is made up per page: columns starting at 25 with
        // a margin of 10 get an indent of 15.
        placement.indent = std::max(0.0, columns->left() - current.margins.left());
        placement.spacer = std::max(0.0, content.top() - current.margins.top());
        tables.write(*page, *columns, rows, placement);
        // The page ends its section, the document, or just itself.
        const bool lastOfSection = rows.pageIndex == current.firstPage + current.pageCount - 1;
        const bool lastOfReport = rows.pageIndex == pageCount - 1;
        // The end of the report wins over the end of its section, because the last section's
        // properties go into the body below and must not appear twice.
        writePageEnd(xml, lastOfReport ? PageEnd::Document : lastOfSection ? PageEnd::Section : PageEnd::Page,
                     current);
        return true;
    };
    callbacks.progress = [&](int done, int total) {
        // Scales the grid's own count onto the second half: with 10 pages, 3 of 4 done gives 10 +
        // 7 of 20.
        cancelled = !job.step(pageCount + (total > 0 ? done * pageCount / total : 0), steps);
        return !cancelled;
    };
    if (!forEachGridPage(report, grid, GridSheets::PerPage, callbacks, error)) {
        // The empty error is what tells the caller of a cancel rather than a failure.
        if (cancelled)
            error->clear();
        return false;
    }
    if (pageCount == 0)
        xml.writeEmptyElement(u"w:p"_s);
    if (!sections.empty())
        writeSectionProperties(xml, sections.back());
    xml.writeEndElement(); // body
    xml.writeEndElement(); // document
    xml.writeEndDocument();
    return true;
}

} // namespace sestava::exporting::docx
