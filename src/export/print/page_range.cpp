/*
 * Turns the page range a user types into 0-based page indexes. The text is split at commas, and
 * each part is checked as a single page or a span before its pages are added; the first bad part
 * ends the parsing.
 */
#include "export/print/print_pages.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sestava::print {

// Order and duplicates are kept: "3,1,1" gives 2, 0, 0. A blank range means all pages. `error`
// must not be null, since it is written without a test.
std::optional<std::vector<int>> parsePageRange(const QString& range, int pageCount, QString* error)
{
    std::vector<int> pages;
    const QString trimmed = range.trimmed();
    if (trimmed.isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages.push_back(i);
        return pages;
    }
    auto pageNumber = [&](const QString& text, int* out) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok) {
            *error = u"„%1“ není číslo stránky (rozsah stránek zadejte např. 1,3,5-7)."_s.arg(text.trimmed());
            return false;
        }
        if (n < 1 || n > pageCount) {
            *error = u"Stránka %1 v sestavě není, sestava má %2 stran."_s.arg(n).arg(pageCount);
            return false;
        }
        *out = n;
        return true;
    };
    // Empty parts are kept by split(), so "1,,3" or a trailing comma fails as not a number.
    for (const QString& part : trimmed.split(u',')) {
        const qsizetype dash = part.indexOf(u'-');
        int first = 0;
        int last = 0;
        if (dash < 0) {
            if (!pageNumber(part, &first))
                return std::nullopt;
            last = first;
        } else {
            // The first dash divides the part: "-3" fails on its empty left side, "1-2-3" on the
            // right side "2-3".
            if (!pageNumber(part.left(dash), &first))
                return std::nullopt;
            const QString end = part.mid(dash + 1).trimmed();
            if (end.isEmpty())
                last = pageCount; // "5-" runs to the end
            else if (!pageNumber(end, &last))
                return std::nullopt;
            if (last < first) {
                *error = u"Rozsah %1 je obráceně: pište menší číslo stránky první."_s.arg(part.trimmed());
                return std::nullopt;
            }
        }
        for (int n = first; n <= last; ++n)
            pages.push_back(n - 1);
    }
    return pages;
}

} // namespace sestava::print
