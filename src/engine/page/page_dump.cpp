/*
 * Writes a prepared report as plain text: a line for each page and each item, and indented lines
 * for the runs of a text that is not deferred. dumpPreparedReport fetches the pages in order and
 * hands the text of each to a callback. dumpPage sends the items of one page through ItemDumper,
 * which appends to a single string.
 */
#include "page/page_dump.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace sestava::page {

namespace {

QString mm(double v)
{
    // A small negative number rounds to minus zero: -0.04 becomes -0.0, which equals 0.0 and is
    // replaced, so the sign is not printed.
    const double rounded = std::round(v * 10.0) / 10.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 1);
}

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        // The backslash lets a quote inside the text be told from the closing one: a"b becomes
        // "a\"b". A newline turns into two characters so that it does not split the line.
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString boxText(const QRectF& r)
{
    return u'[' + mm(r.x()) + u',' + mm(r.y()) + u' ' + mm(r.width()) + u'x' + mm(r.height()) + u']';
}

QString head(const char* kind, const ItemBase& item)
{
    return QStringLiteral("  ") + QLatin1StringView(kind) + u' '
        + (item.object.isEmpty() ? QStringLiteral("-") : item.object) + u' ' + boxText(item.box);
}

// Runs that continue where the previous one ended belong to the same line.
QString wholeText(const std::vector<TextRun>& runs)
{
    QString text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            const TextRun& prev = runs[i - 1];
            // A run at 10 with width 5 is continued by one at 15, while one that starts at 10
            // again begins a new line. The 0.001 absorbs rounding in the sum.
            if (std::abs(runs[i].x - (prev.x + prev.width)) > 0.001)
                text += u'\n';
        }
        text += runs[i].text;
    }
    return text;
}

QString color(QRgb rgb)
{
    // fromRgb ignores alpha, so a translucent colour prints like the opaque one, as #rrggbb.
    return QColor::fromRgb(rgb).name();
}

const char* shapeName(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::Rectangle: return "rectangle";
    case ShapeKind::RoundedRectangle: return "rounded";
    case ShapeKind::Ellipse: return "ellipse";
    case ShapeKind::Triangle: return "triangle";
    case ShapeKind::Diamond: return "diamond";
    }
    return "rectangle";
}

bool oneStyle(const std::vector<TextRun>& runs)
{
    // For an empty list the lambda is not called, so front() is not touched and the result is
    // true.
    return std::all_of(runs.begin(), runs.end(), [&](const TextRun& r) {
        return r.font == runs.front().font && r.color == runs.front().color && r.flags == runs.front().flags;
    });
}

QString styleText(const TextRun& run, const PreparedReport* fonts)
{
    QString out;
    // Without a report the font's index cannot be looked up and is printed as a bare number.
    if (fonts) {
        const FontKey key = fonts->font(run.font);
        out += QStringLiteral(" font ") + quoted(key.family) + u' ' + QString::number(key.sizePt);
        if (key.bold)
            out += QStringLiteral(" bold");
        if (key.italic)
            out += QStringLiteral(" italic");
    } else {
        out += QStringLiteral(" font ") + QString::number(run.font);
    }
    if (run.flags & std::uint8_t(RunFlag::Underline))
        out += QStringLiteral(" underline");
    if (run.flags & std::uint8_t(RunFlag::StrikeOut))
        out += QStringLiteral(" strike");
    return out + u' ' + color(run.color);
}

// Visitor with one overload for each kind of item; a kind added to Item needs one here too. The
// operators are const and still append, because `out` is a reference to the caller's string.
struct ItemDumper {
    QString& out;
    int totalPages;
    const PreparedReport* fonts;

    void operator()(const FrameItem& it) const { out += head("frame", it) + u'\n'; }
    void operator()(const TextItem& it) const
    {
        out += head("text", it);
        if (it.rotation != 0)
            out += QStringLiteral(" rotation ") + QString::number(it.rotation);
        if (it.deferred) {
            // A copy, so that filling in the page total leaves the item's pattern as it was.
            QString text = it.deferred->pattern;
            text.replace(totalPagesToken, QString::number(totalPages));
            out += QStringLiteral(" deferred ") + quoted(text) + u'\n';
            return;
        }
        out += u' ' + quoted(wholeText(it.runs)) + u'\n';
        // Styles are printed only when the runs differ, and then on each run; a uniform text shows
        // nothing of its font or colour.
        const bool styled = !oneStyle(it.runs);
        for (const TextRun& run : it.runs) {
            out += QStringLiteral("    run ") + mm(run.x) + u',' + mm(run.baseline) + u' ' + quoted(run.text);
            if (styled)
                out += styleText(run, fonts);
            out += u'\n';
        }
    }
    void operator()(const LineItem& it) const { out += head("line", it) + u'\n'; }
    void operator()(const ShapeItem& it) const
    {
        out += head("shape", it) + u' ' + QLatin1StringView(shapeName(it.shape)) + u'\n';
    }
    void operator()(const PathItem& it) const { out += head("path", it) + u'\n'; }
    void operator()(const ImageItem& it) const { out += head("image", it) + u'\n'; }
    void operator()(const GradientItem& it) const
    {
        out += head("gradient", it) + (it.kind == GradientKind::Radial ? QStringLiteral(" radial ") : QStringLiteral(" linear "))
            + color(it.start) + QStringLiteral(" -> ") + color(it.end) + u'\n';
    }
    void operator()(const LinkItem& it) const
    {
        out += head("link", it);
        // Without a url the link goes to a page of the report. targetPage counts from 0 and the
        // dump from 1, so 2 prints as page 3.
        if (it.url.isEmpty())
            out += QStringLiteral(" page ") + QString::number(it.targetPage + 1) + u'\n';
        else
            out += u' ' + quoted(it.url) + u'\n';
    }
};

} // namespace

QString dumpPage(const PreparedPage& page, int pageNumber, int totalPages, const PreparedReport* fonts)
{
    QString out = QStringLiteral("page ") + QString::number(pageNumber) + u' ' + mm(page.size.width()) + u'x'
        + mm(page.size.height()) + u'\n';
    const ItemDumper dumper{out, totalPages, fonts};
    for (const Item& item : page.items)
        std::visit(dumper, item);
    return out;
}

QString dumpPreparedReport(const PreparedReport& report)
{
    QString out;
    // The callback returns true each time, so the walk reaches the last page and the result needs
    // no check.
    dumpPreparedReport(report, [&out](const QString& page) {
        out += page;
        return true;
    });
    return out;
}

bool dumpPreparedReport(const PreparedReport& report, const std::function<bool(const QString&)>& write)
{
    const PageStore& store = report.pages();
    const int total = report.totalPages();
    for (int i = 0; i < store.count(); ++i) {
        const auto page = store.page(i);
        // A page the store cannot deliver still gets a line, and the walk goes on. Only a false
        // from `write` ends it, before the next page is fetched.
        if (!write(page ? dumpPage(*page, i + 1, total, &report)
                        : QStringLiteral("page ") + QString::number(i + 1) + QStringLiteral(" unreadable\n")))
            return false;
    }
    return true;
}

} // namespace sestava::page
