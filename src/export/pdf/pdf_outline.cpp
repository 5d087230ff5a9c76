/*
 * Writes the bookmark tree depth first, so that an entry's object follows those of its
 * descendants. The links between parent, siblings and children work in both directions, which is
 * why object numbers are reserved before the objects that mention them are written. writeOutline
 * reserves the root and writeLevel recurses below it.
 */
#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_navigation.h"

namespace sestava::pdf {

namespace {

// Writes `entries` as siblings under `parent`; returns their object numbers.
// Entries with children start closed, so a long outline opens short.
std::vector<int> writeLevel(PdfFile& file, const std::vector<page::OutlineEntry>& entries, int parent,
                            const PageDirectory& pages)
{
    // All siblings get numbers up front, because /Next names an object that is written later.
    std::vector<int> objects(entries.size());
    for (int& object : objects)
        object = file.reserve();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const page::OutlineEntry& entry = entries[i];
        const std::vector<int> children = writeLevel(file, entry.children, objects[i], pages);
        PdfBytes item;
        item.raw("<</Title");
        file.textString(item, entry.title);
        item.raw("/Parent ").reference(parent);
        if (i > 0)
            item.raw("/Prev ").reference(objects[i - 1]);
        if (i + 1 < entries.size())
            item.raw("/Next ").reference(objects[i + 1]);
        if (!children.empty()) {
            item.raw("/First ").reference(children.front()).raw("/Last ").reference(children.back());
            // A negative count means closed: three direct children give -3, and their own children
            // stay uncounted because they are closed too.
            item.raw("/Count ").integer(-std::int64_t(children.size()));
        }
        item.raw("/Dest");
        pages.appendDestination(item, entry.page, entry.y);
        item.raw(">>");
        file.writeObject(objects[i], item);
    }
    return objects;
}

} // namespace

int writeOutline(PdfFile& file, const std::vector<page::OutlineEntry>& entries, const PageDirectory& pages)
{
    if (entries.empty())
        return 0;
    const int root = file.reserve();
    const std::vector<int> top = writeLevel(file, entries, root, pages);
    PdfBytes outlines;
    outlines.raw("<</Type/Outlines/First ").reference(top.front()).raw("/Last ").reference(top.back());
    // Positive, as the top level is visible; its entries are all closed, so their number is the
    // whole count.
    outlines.raw("/Count ").integer(std::int64_t(top.size())).raw(">>");
    file.writeObject(root, outlines);
    return root;
}

} // namespace sestava::pdf
