/*
 * Collects the distinct gradients while pages are painted and writes one object for each
 * afterwards. The order matters: use for all pages, then writeAll, which assigns the object
 * numbers, then appendResources, which refers to them.
 */
#include "export/pdf/pdf_shadings.h"

#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_file.h"

#include <algorithm>

namespace sestava::pdf {

namespace {

void appendColor(PdfBytes& out, QRgb c)
{
    out.ch('[').real(qRed(c) / 255.0).space().real(qGreen(c) / 255.0).space().real(qBlue(c) / 255.0).ch(']');
}

} // namespace

const QByteArray& PdfShadingSet::use(page::GradientKind kind, QRgb start, QRgb end)
{
    // Alpha is dropped before the search, so 0x80ff0000 and 0xffff0000 find the same entry.
    start |= 0xff000000;
    end |= 0xff000000;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.kind == kind && e.start == start && e.end == end;
    });
    if (found != m_entries.end())
        return found->name;
    // The name counts from the size before insertion, so the first is "Sh1". The returned
    // reference points into the vector: use it before the next call, which may move the entries.
    m_entries.push_back(Entry{kind, start, end, "Sh" + QByteArray::number(qsizetype(m_entries.size()) + 1)});
    return m_entries.back().name;
}

void PdfShadingSet::writeAll(PdfFile& file)
{
    PdfBytes body;
    for (Entry& entry : m_entries) {
        entry.object = file.reserve();
        body.clear();
        // Axial along (0,0)-(1,0), or radial from the point (0,0) to the unit
        // circle; each colour is kept beyond its end.
        body.raw(entry.kind == page::GradientKind::Radial ? "<</ShadingType 3/Coords[0 0 0 0 0 1]"
                                                          : "<</ShadingType 2/Coords[0 0 1 0]");
        body.raw("/ColorSpace/DeviceRGB/Extend[true true]/Function<</FunctionType 2/Domain[0 1]/N 1/C0");
        appendColor(body, entry.start);
        body.raw("/C1");
        appendColor(body, entry.end);
        body.raw(">>>>");
        file.writeObject(entry.object, body);
    }
}

void PdfShadingSet::appendResources(PdfBytes& out) const
{
    // Until writeAll has run, the object number is still 0 and the reference would be useless.
    for (const Entry& entry : m_entries)
        out.name(std::string_view(entry.name.constData(), std::size_t(entry.name.size()))).space().reference(entry.object);
}

} // namespace sestava::pdf
