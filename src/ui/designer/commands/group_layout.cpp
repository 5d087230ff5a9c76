/*
 * Computes new positions or sizes for a group and hands them to the document as one list of
 * changes, which makes them one undo step. Aligning and sizing measure against the first object of
 * the list, while spacing ignores the list order and takes its fixed ends from the positions.
 * Groups that are too small yield false without touching the document.
 */
#include "designer/commands/group_layout.h"

#include "designer/document/designer_document.h"
#include "model/report_object.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sestava::designer {

bool alignObjects(DesignerDocument& document, const QList<ReportObject*>& objects, Alignment alignment)
{
    if (objects.size() < 2)
        return false;
    const ReportObject& lead = *objects.first();
    std::vector<PropertyChange> changes;
    // The lead itself stays put, so it gets no change.
    for (ReportObject* o : objects.mid(1)) {
        switch (alignment) {
        case Alignment::Left: changes.push_back({o, "left", lead.left}); break;
        // A lead at 10 with width 40 ends at 50; an object 15 wide gets left 35 and ends there
        // too.
        case Alignment::Right: changes.push_back({o, "left", lead.left + lead.width - o->width}); break;
        case Alignment::Top: changes.push_back({o, "top", lead.top}); break;
        case Alignment::Bottom: changes.push_back({o, "top", lead.top + lead.height - o->height}); break;
        case Alignment::HorizontalCenter:
            // With the same numbers, 10 + (40 - 15) / 2 = 22.5 puts both centres at 30.
            changes.push_back({o, "left", lead.left + (lead.width - o->width) / 2});
            break;
        case Alignment::VerticalCenter:
            changes.push_back({o, "top", lead.top + (lead.height - o->height) / 2});
            break;
        }
    }
    return document.setProperties(changes, u"Zarovnat"_s);
}

bool sizeObjects(DesignerDocument& document, const QList<ReportObject*>& objects, SameSize size)
{
    if (objects.size() < 2)
        return false;
    std::vector<PropertyChange> changes;
    for (ReportObject* o : objects.mid(1))
        changes.push_back(size == SameSize::Width ? PropertyChange{o, "width", objects.first()->width}
                                                  : PropertyChange{o, "height", objects.first()->height});
    return document.setProperties(changes, u"Stejná velikost"_s);
}

// The two outer objects keep their places and those between are moved, so it takes at least three.
bool spaceObjects(DesignerDocument& document, const QList<ReportObject*>& objects, Qt::Orientation orientation)
{
    if (objects.size() < 3)
        return false;
    const bool across = orientation == Qt::Horizontal;
    // Sorts a copy; the caller's order, which names the lead for the other operations, is
    // untouched.
    QList<ReportObject*> sorted = objects;
    std::sort(sorted.begin(), sorted.end(), [across](const ReportObject* a, const ReportObject* b) {
        return across ? a->left < b->left : a->top < b->top;
    });
    double occupied = 0;
    for (const ReportObject* o : sorted)
        occupied += across ? o->width : o->height;
    const ReportObject& first = *sorted.first();
    const ReportObject& last = *sorted.last();
    const double span = across ? last.left + last.width - first.left : last.top + last.height - first.top;
    // Objects at 0, 15 and 50 with widths 10, 20 and 10 span 60 and occupy 40, so the two gaps are
    // 10 each and the middle one moves to 20. When the objects occupy more than the span, the gap
    // is negative and they overlap evenly.
    const double gap = (span - occupied) / double(sorted.size() - 1);
    std::vector<PropertyChange> changes;
    double at = (across ? first.left + first.width : first.top + first.height) + gap;
    // Skips the first and the last of the sorted list.
    for (ReportObject* o : sorted.mid(1, sorted.size() - 2)) {
        changes.push_back({o, across ? "left" : "top", at});
        at += (across ? o->width : o->height) + gap;
    }
    return document.setProperties(changes, u"Rozmístit"_s);
}

} // namespace sestava::designer
