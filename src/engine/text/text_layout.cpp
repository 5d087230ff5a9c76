#include "text/text_layout.h"

#include "page/text_frame.h"
#include "text/font_registry.h"

#include <algorithm>
#include <cstring>

namespace sestava::text {

namespace {

// Sub- and superscript: smaller size, baseline moved by a share of the base em.
constexpr double scriptSizeFactor = 0.6;
constexpr double superscriptRise = 0.33;
constexpr double subscriptDrop = 0.15;
// Text that fits within this much (mm) is taken to fit: sums of advances
// must not wrap a line that was measured to fit exactly.
constexpr double fitTolerance = 1e-9;

// A span resolved to its face, font id and metrics.
struct Piece {
    const FontFace* face = nullptr;
    const Span* span = nullptr;
    page::FontId font = 0;
    double sizePt = 0.0;
    double unit = 0.0;  // mm per font unit
    double rise = 0.0;  // baseline shift in mm, positive up
    double ascent = 0.0, descent = 0.0, gap = 0.0; // mm, rise included
    qsizetype begin = 0; // index of its first UTF-16 unit in the whole text
};

struct Line {
    qsizetype begin = 0, end = 0;
    bool paragraphEnd = false;
    double ascent = 0.0, height = 0.0, width = 0.0;
    int spaces = 0;
};

// Reused between calls: layout runs for every text of every row.
struct Scratch {
    std::vector<Piece> pieces;
    std::vector<char16_t> chars;        // the spans' text, one after another
    std::vector<float> units;           // advance per UTF-16 unit in font units (0 for a low surrogate)
    std::vector<double> advances;       // the same in mm
    std::vector<std::uint16_t> pieceOf; // piece of each UTF-16 unit
    std::vector<Line> lines;
};

// `fontIdOf` gives the id of a span's font (size already scaled for scripts).
template <typename FontIdOf>
Piece resolvePiece(const Span& span, FontIdOf& fontIdOf)
{
    Piece p;
    p.span = &span;
    page::FontKey key = span.font;
    const double baseEm = key.sizePt * FontFace::mmPerPt();
    if (span.script != 0) {
        key.sizePt *= scriptSizeFactor;
        p.rise = span.script > 0 ? superscriptRise * baseEm : -subscriptDrop * baseEm;
    }
    // Most texts of a report use one font: skip the registry's lock then.
    thread_local page::FontKey lastKey;
    thread_local const FontFace* lastFace = nullptr;
    if (!lastFace || key.family != lastKey.family || key.bold != lastKey.bold || key.italic != lastKey.italic) {
        lastFace = &FontRegistry::instance().face(key.family, key.bold, key.italic);
        lastKey = key;
    }
    p.face = lastFace;
    p.font = fontIdOf(key);
    p.sizePt = key.sizePt;
    p.unit = p.face->mmPerUnit(key.sizePt);
    p.ascent = p.face->ascentMm(key.sizePt) + p.rise;
    p.descent = p.face->descentMm(key.sizePt) - p.rise;
    p.gap = p.face->lineGap() * p.unit;
    return p;
}

class Layouter {
public:
    template <typename FontIdOf>
    Layouter(const std::vector<Span>& spans, const LayoutSpec& spec, FontIdOf fontIdOf, Scratch& s)
        : m_spec(spec), m_s(s)
    {
        s.pieces.clear();
        s.chars.clear();
        s.units.clear();
        s.advances.clear();
        s.pieceOf.clear();
        s.lines.clear();
        qsizetype total = 0;
        for (const Span& span : spans) {
            if (span.text.isEmpty() || s.pieces.size() >= 0xffff)
                continue;
            Piece p = resolvePiece(span, fontIdOf);
            p.begin = total;
            total += span.text.size();
            s.pieces.push_back(p);
        }
        m_size = total;
        s.chars.resize(std::size_t(total));
        s.units.resize(std::size_t(total));
        s.advances.resize(std::size_t(total));
        s.pieceOf.resize(std::size_t(total));
        for (std::size_t k = 0; k < s.pieces.size(); ++k) {
            const Piece& p = s.pieces[k];
            const QString& text = p.span->text;
            const qsizetype n = text.size();
            std::memcpy(s.chars.data() + p.begin, text.constData(), std::size_t(n) * sizeof(char16_t));
            for (qsizetype i = 0; i < n; ++i) {
                const std::size_t at = std::size_t(p.begin + i);
                s.pieceOf[at] = std::uint16_t(k);
                const char16_t c = text[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                    s.units[at] = p.face->glyph(QChar::surrogateToUcs4(c, text[i + 1].unicode())).advance;
                    s.units[at + 1] = 0.0f;
                    s.pieceOf[at + 1] = std::uint16_t(k);
                    ++i;
                } else {
                    s.units[at] = p.face->glyph(c).advance;
                }
            }
            for (qsizetype i = 0; i < n; ++i)
                s.advances[std::size_t(p.begin + i)] = s.units[std::size_t(p.begin + i)] * p.unit;
        }
        m_available = spec.width - spec.padding.left() - spec.padding.right();
        m_wrap = spec.wordWrap && m_available > 0.0;
        m_lineSpacing = spec.lineSpacing > 0.0 ? spec.lineSpacing : 1.0;
    }

    LaidOutText run()
    {
        LaidOutText out;
        if (m_size > 0)
            breakLines();
        double textHeight = 0.0;
        double widest = 0.0;
        for (Line& line : m_s.lines) {
            measure(line);
            textHeight += line.height;
            widest = std::max(widest, line.width);
        }
        const QMarginsF& pad = m_spec.padding;
        out.contentHeight = pad.top() + textHeight + pad.bottom();
        out.contentWidth = pad.left() + widest + pad.right();

        const double room = m_spec.height - pad.top() - pad.bottom() - textHeight;
        double y = pad.top();
        // Text taller than its box starts at the top, so its beginning stays visible.
        if (room > 0.0 && m_spec.vAlign == VAlign::Center)
            y += room / 2.0;
        else if (room > 0.0 && m_spec.vAlign == VAlign::Bottom)
            y += room;

        out.lineBottoms.reserve(m_s.lines.size());
        out.runs.reserve(m_s.lines.size());
        for (const Line& line : m_s.lines) {
            emitRuns(line, y + line.ascent, out.runs);
            y += line.height;
            out.lineBottoms.push_back(y);
        }
        return out;
    }

private:
    QChar at(qsizetype i) const { return QChar(m_s.chars[std::size_t(i)]); }
    double advance(qsizetype i) const { return m_s.advances[std::size_t(i)]; }

    // Greedy breaking: a line ends at a hard break, or before the character
    // that would overflow, going back to the last space or hyphen; a word
    // alone wider than the line is broken between characters.
    void breakLines()
    {
        qsizetype start = 0;
        for (;;) {
            double width = 0.0;
            qsizetype lastBreak = -1;
            qsizetype j = start;
            qsizetype end = 0, next = 0;
            bool paragraphEnd = true, last = false;
            for (;;) {
                if (j == m_size) {
                    end = next = j;
                    last = true;
                    break;
                }
                const QChar c = at(j);
                if (c == u'\n' || c == u'\r') {
                    end = j;
                    next = j + 1;
                    if (c == u'\r' && next < m_size && at(next) == u'\n')
                        ++next;
                    break;
                }
                const double a = advance(j);
                if (m_wrap && c != u' ' && j > start && width + a > m_available + fitTolerance) {
                    end = next = lastBreak > start ? lastBreak : j;
                    paragraphEnd = false;
                    break;
                }
                width += a;
                if (c == u' ')
                    lastBreak = j + 1;
                else if (c == u'-' && j > start && at(j - 1).isLetter())
                    lastBreak = j + 1;
                j += c.isHighSurrogate() && j + 1 < m_size ? 2 : 1;
            }
            if (!paragraphEnd) {
                while (end > start && at(end - 1) == u' ')
                    --end;
            }
            m_s.lines.push_back(Line{start, end, paragraphEnd});
            if (last)
                return;
            start = next;
        }
    }

    template <typename F>
    void forEachSegment(const Line& line, F&& f) const
    {
        qsizetype i = line.begin;
        while (i < line.end) {
            const std::uint16_t k = m_s.pieceOf[std::size_t(i)];
            const Piece& p = m_s.pieces[k];
            const qsizetype segEnd = std::min(line.end, p.begin + p.span->text.size());
            f(p, i, segEnd);
            i = segEnd;
        }
    }

    void measure(Line& line) const
    {
        double ascent = 0.0, descent = 0.0, gap = 0.0;
        auto take = [&](const Piece& p) {
            ascent = std::max(ascent, p.ascent);
            descent = std::max(descent, p.descent);
            gap = std::max(gap, p.gap);
        };
        if (line.begin == line.end) {
            // An empty line is as tall as the font it stands in.
            take(m_s.pieces[m_s.pieceOf[std::size_t(std::min(line.begin, m_size - 1))]]);
        }
        double width = 0.0;
        int spaces = 0;
        forEachSegment(line, [&](const Piece& p, qsizetype from, qsizetype to) {
            take(p);
            double units = 0.0;
            for (qsizetype i = from; i < to; ++i) {
                units += m_s.units[std::size_t(i)];
                spaces += at(i) == u' ';
            }
            width += units * p.unit;
        });
        line.ascent = ascent;
        line.height = (ascent + descent + gap) * m_lineSpacing;
        line.width = width;
        line.spaces = spaces;
    }

    void emitRuns(const Line& line, double baseline, std::vector<page::TextRun>& runs) const
    {
        double wordSpacing = 0.0;
        double x = m_spec.padding.left();
        const double room = m_available - line.width;
        switch (m_spec.hAlign) {
        case HAlign::Left:
            break;
        case HAlign::Center:
            x += room / 2.0;
            break;
        case HAlign::Right:
            x += room;
            break;
        case HAlign::Justify:
            if (!line.paragraphEnd && line.spaces > 0 && room > 0.0)
                wordSpacing = room / line.spaces;
            break;
        }
        forEachSegment(line, [&](const Piece& p, qsizetype from, qsizetype to) {
            double units = 0.0;
            int spaces = 0;
            for (qsizetype i = from; i < to; ++i) {
                units += m_s.units[std::size_t(i)];
                spaces += at(i) == u' ';
            }
            page::TextRun run;
            const QString& text = p.span->text;
            const qsizetype local = from - p.begin;
            // A run that is its whole span shares the span's string.
            run.text = local == 0 && to - from == text.size() ? text : text.mid(local, to - from);
            run.font = p.font;
            run.color = p.span->color;
            run.flags = p.span->flags;
            run.x = x;
            run.baseline = baseline - p.rise;
            run.width = units * p.unit + spaces * wordSpacing;
            run.wordSpacing = wordSpacing;
            x += run.width;
            runs.push_back(std::move(run));
        });
    }

    const LayoutSpec& m_spec;
    Scratch& m_s;
    qsizetype m_size = 0;
    double m_available = 0.0;
    double m_lineSpacing = 1.0;
    bool m_wrap = true;
};

// One set of buffers per thread, whichever way the font ids are found.
Scratch& threadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

template <typename FontIdOf>
LaidOutText layoutWith(const std::vector<Span>& spans, const LayoutSpec& spec, FontIdOf fontIdOf)
{
    Scratch& scratch = threadScratch();
    LaidOutText out = Layouter(spans, spec, fontIdOf, scratch).run();
    // A huge text once should not keep its buffers for the thread's life.
    if (scratch.chars.capacity() > (std::size_t(1) << 16))
        scratch = Scratch{};
    return out;
}

} // namespace

LaidOutText layoutText(const std::vector<Span>& spans, const LayoutSpec& spec, page::PreparedReport& fonts)
{
    return layoutWith(spans, spec, [&fonts](const page::FontKey& key) { return fonts.fontId(key); });
}

std::vector<page::TextRun> resolveDeferred(const page::TextItem& item, int totalPages,
                                           const page::PreparedReport& fonts)
{
    if (!item.deferred)
        return item.runs;
    const page::DeferredText& d = *item.deferred;
    Span span;
    span.text = d.pattern;
    span.text.replace(page::totalPagesToken, QString::number(totalPages));
    span.font = fonts.font(d.font);
    span.color = d.color;
    span.flags = d.flags;
    const QSizeF frame = page::textFrameSize(item);
    LayoutSpec spec;
    spec.width = frame.width();
    spec.height = frame.height();
    spec.padding = d.padding;
    spec.hAlign = d.hAlign == 1 ? HAlign::Center : d.hAlign == 2 ? HAlign::Right : HAlign::Left;
    spec.vAlign = d.vAlign == 1 ? VAlign::Center : d.vAlign == 2 ? VAlign::Bottom : VAlign::Top;
    spec.wordWrap = false;
    // One span in the item's own font: its id is already in the table.
    return layoutWith({span}, spec, [id = d.font](const page::FontKey&) { return id; }).runs;
}

} // namespace sestava::text
