/*
 * Turns one page's link areas into annotation objects and gathers the places they jump to. Each
 * distinct target gets a short name in m_destinations, which lives on from page to page, so the
 * annotations can be written before the heights of later pages are known. writeDestinations then
 * resolves the names and must come last: a target first seen after it would have no entry.
 */
#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_navigation.h"

#include <QUrl>

#include <cmath>

namespace sestava::pdf {

void PageDirectory::appendDestination(PdfBytes& out, int page, double yMm) const
{
    // Needs at least one page; with none the upper bound would be -1, below the lower one.
    page = std::clamp(page, 0, count() - 1);
    // PDF measures y up from the bottom edge, so 0 mm on a page 842 points high gives 842.
    const double top = heightsPt[std::size_t(page)] - yMm * ptPerMm;
    out.ch('[').reference(pageObject(page)).raw("/XYZ 0 ").real(top).raw(" null]");
}

void LinkWriter::writeAnnotations(PdfFile& file, const std::vector<PageLink>& links, int pageCount,
                                  PdfBytes& pageDict)
{
    bool opened = false;
    for (const PageLink& link : links) {
        const bool external = !link.url.isEmpty();
        if (!external && (link.targetPage < 0 || link.targetPage >= pageCount))
            continue;
        PdfBytes annot;
        // PageLink holds the rectangle in PDF coordinates, so top() is the lower edge and the
        // order is lower left, upper right.
        annot.raw("<</Type/Annot/Subtype/Link/Rect[").real(link.rect.left()).space().real(link.rect.top());
        annot.space().real(link.rect.right()).space().real(link.rect.bottom()).raw("]/Border[0 0 0]");
        if (external) {
            // URIs are 7-bit: Czech letters in a path or query go percent-encoded.
            const QUrl url(link.url, QUrl::TolerantMode);
            // The fallback leaves "%" and the delimiters alone, so escapes already present are not
            // encoded twice.
            const QByteArray uri = url.isValid() ? url.toEncoded()
                                                 : QUrl::toPercentEncoding(link.url, ":/?#[]@!$&'()*+,;=%");
            annot.raw("/A<</S/URI/URI");
            file.byteString(annot, uri);
            annot.raw(">>");
        } else {
            // Targets that round to the same hundredth share a name: 12.344 mm and 12.336 mm both
            // give 1234, written later as 12.34 mm.
            const auto key = std::make_pair(link.targetPage, std::llround(link.targetY * 100.0));
            auto it = m_destinations.find(key);
            if (it == m_destinations.end())
                it = m_destinations.emplace(key, "L" + QByteArray::number(qulonglong(m_destinations.size() + 1))).first;
            annot.raw("/Dest").name(std::string_view(it->second.constData(), std::size_t(it->second.size())));
        }
        annot.raw(">>");
        const int object = file.reserve();
        file.writeObject(object, annot);
        pageDict.raw(opened ? " " : "/Annots[").reference(object);
        opened = true;
    }
    if (opened)
        pageDict.ch(']');
}

int LinkWriter::writeDestinations(PdfFile& file, const PageDirectory& pages) const
{
    PdfBytes dests;
    dests.raw("<<");
    for (const auto& [key, name] : m_destinations) {
        dests.name(std::string_view(name.constData(), std::size_t(name.size())));
        pages.appendDestination(dests, key.first, key.second / 100.0);
    }
    dests.raw(">>");
    const int object = file.reserve();
    file.writeObject(object, dests);
    return object;
}

} // namespace sestava::pdf
