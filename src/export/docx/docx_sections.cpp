/*
 * Measures where the content of each page lies, groups consecutive pages of one size into sections
 * and writes a section's paper and margins as XML. The bounds of all pages have to be known before
 * the sections are planned, since one page can narrow the margins of its whole section. Lengths
 * stay in millimetres until they are written as twips.
 */
#include "export/docx/docx_sections.h"

#include "export/docx/docx_units.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace sestava::exporting::docx {

using namespace Qt::StringLiterals;

namespace {

// Below the last row the page break's own tiny paragraph needs this much
// room, or it would spill onto a page of its own.
constexpr double breakRoom = 1.0; // mm

// Heights of 297.0 and 297.3 mm count as one size, while a difference of 0.5 mm already separates
// them.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
}

} // namespace

QRectF contentBounds(const page::PreparedPage& page, const GridItemFilter& keep)
{
    QRectF bounds;
    for (const page::Item& item : page.items) {
        // Without a filter every item except links counts.
        if (std::holds_alternative<page::LinkItem>(item) || (keep && !keep(item)))
            continue;
        const QRectF box = std::visit([](const auto& i) { return i.box; }, item).normalized();
        // A line may have no width or no height and still count.
        const QRectF solid = box.adjusted(0, 0, box.width() > 0 ? 0 : 0.001, box.height() > 0 ? 0 : 0.001);
        // QRectF treats a rectangle with neither width nor height as null and united() ignores it,
        // hence the sliver added above.
        bounds = bounds.isNull() ? solid : bounds.united(solid);
    }
    return bounds;
}

std::vector<Section> planSections(const std::vector<QSizeF>& sizes, const std::vector<QRectF>& bounds)
{
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes[i];
        // Only the latest section is compared, so A4, A3, A4 makes three sections and the page
        // order is kept.
        if (sections.empty() || !sameSize(sections.back().size, size)) {
            Section section;
            section.size = size;
            section.firstPage = int(i);
            // Starts from the largest possible margins; the pages can only reduce them.
            section.margins = QMarginsF(size.width(), size.height(), size.width(), size.height());
            sections.push_back(section);
        }
        Section& section = sections.back();
        ++section.pageCount;
        const QRectF content = bounds[i].isNull() ? QRectF(QPointF(0, 0), QSizeF(0, 0)) : bounds[i];
        QMarginsF& m = section.margins;
        m.setLeft(std::min(m.left(), content.left()));
        m.setTop(std::min(m.top(), content.top()));
        m.setRight(std::min(m.right(), size.width() - content.right()));
        // Content ending at 280 mm on a 297 mm page leaves 297 - 280 - 1 = 16 mm.
        m.setBottom(std::min(m.bottom(), size.height() - content.bottom() - breakRoom));
    }
    // Content reaching past the paper's edge has made a margin negative; it becomes zero.
    for (Section& section : sections) {
        QMarginsF& m = section.margins;
        m = QMarginsF(std::max(0.0, m.left()), std::max(0.0, m.top()), std::max(0.0, m.right()),
                      std::max(0.0, m.bottom()));
    }
    return sections;
}

void writeSectionProperties(QXmlStreamWriter& xml, const Section& section)
{
    xml.writeStartElement(u"w:sectPr"_s);
    xml.writeEmptyElement(u"w:type"_s);
    xml.writeAttribute(u"w:val"_s, u"nextPage"_s);
    xml.writeEmptyElement(u"w:pgSz"_s);
    xml.writeAttribute(u"w:w"_s, QString::number(twips(section.size.width())));
    xml.writeAttribute(u"w:h"_s, QString::number(twips(section.size.height())));
    // Width and height are written as they are; the attribute only names the orientation.
    if (section.size.width() > section.size.height())
        xml.writeAttribute(u"w:orient"_s, u"landscape"_s);
    const QMarginsF& m = section.margins;
    xml.writeEmptyElement(u"w:pgMar"_s);
    xml.writeAttribute(u"w:top"_s, QString::number(twips(m.top())));
    xml.writeAttribute(u"w:right"_s, QString::number(twips(m.right())));
    xml.writeAttribute(u"w:bottom"_s, QString::number(twips(m.bottom())));
    xml.writeAttribute(u"w:left"_s, QString::number(twips(m.left())));
    xml.writeAttribute(u"w:header"_s, u"0"_s);
    xml.writeAttribute(u"w:footer"_s, u"0"_s);
    xml.writeAttribute(u"w:gutter"_s, u"0"_s);
    xml.writeEndElement();
}

} // namespace sestava::exporting::docx
