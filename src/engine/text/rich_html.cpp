/*
 * Splits rich text at its block tags and builds paragraphs and tables from the pieces. RichParser
 * scans for tags; before it handles a block tag it flushes the text gathered since the previous
 * one, which parseSimpleHtml turns into spans. A stack of open elements decides where a tag or
 * text may stand, while lists, the current cell and the open paragraph supply indent, marker,
 * destination and settings. The first fault stops the scan and is reported with its line. Escaping
 * for literal text is here too.
 */
#include "text/rich_text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace sestava::text {

namespace {

enum class Context { Top, Paragraph, List, Item, Table, Row, Cell };

// An open element: the context decides what may stand inside it, the tag is what its closing tag
// has to match.
struct Open {
    Context context;
    QString tag;
};

struct ListState {
    bool ordered = false;
    int counter = 0;
};

bool isBlockTag(const QString& name)
{
    static const QStringList tags{u"p"_s, u"ul"_s, u"ol"_s, u"li"_s, u"table"_s, u"tr"_s, u"td"_s, u"th"_s};
    return tags.contains(name);
}

// The value of attribute `name` in a tag body such as ` align="center"`.
QString attribute(QStringView body, QStringView name)
{
    qsizetype at = 0;
    while ((at = body.indexOf(name, at, Qt::CaseInsensitive)) >= 0) {
        // Only a whole name counts: searching for "align" in ` valign="top" align="right"` passes
        // over the first hit, because a letter stands before it, and returns "right".
        const bool starts = at == 0 || body[at - 1].isSpace();
        qsizetype i = at + name.size();
        while (i < body.size() && body[i].isSpace())
            ++i;
        if (starts && i < body.size() && body[i] == u'=') {
            ++i;
            while (i < body.size() && body[i].isSpace())
                ++i;
            if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i];
                const qsizetype end = body.indexOf(quote, i + 1);
                // Without a closing quote the value runs to the end of the tag body.
                return body.mid(i + 1, end < 0 ? -1 : end - i - 1).toString().trimmed();
            }
            qsizetype end = i;
            // A slash ends an unquoted value, so `border=0/` gives "0".
            while (end < body.size() && !body[end].isSpace() && body[end] != u'/')
                ++end;
            return body.mid(i, end - i).toString();
        }
        at += name.size();
    }
    return {};
}

// Runs of source whitespace are one space; none stays around <br>.
QString collapsed(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    bool space = false;
    for (QChar c : raw) {
        // Just these four characters collapse; a no-break space is kept as text.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            space = true;
            continue;
        }
        // A space is written only when another character follows and something precedes it, so
        // both ends come out trimmed: "  a \n b " becomes "a b".
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += c;
    }
    // "a <br> b" becomes "a<br>b", so that no line starts or ends with a stray space.
    static const QRegularExpression aroundBreak(QStringLiteral(" ?(<br ?/?>) ?"), QRegularExpression::CaseInsensitiveOption);
    out.replace(aroundBreak, QStringLiteral("\\1"));
    return out;
}

class RichParser {
public:
    RichParser(const QString& html, const Span& base, RichDocument& document, QString& error)
        : m_html(html)
        , m_base(base)
        , m_document(document)
        , m_error(error)
    {
        m_base.text.clear();
    }

    // Walks the block tags in order. Each one first closes the inline range before it, then
    // changes the state, so text is judged and styled by the context it was written in.
    bool parse()
    {
        const qsizetype n = m_html.size();
        qsizetype i = 0;
        while (i < n && m_error.isEmpty()) {
            const qsizetype lt = m_html.indexOf(u'<', i);
            if (lt < 0)
                break;
            const qsizetype gt = m_html.indexOf(u'>', lt + 1);
            if (gt < 0)
                break; // left in the inline text, where it is reported
            QStringView body = QStringView(m_html).mid(lt + 1, gt - lt - 1);
            const bool closing = body.startsWith(u'/');
            if (closing)
                body = body.mid(1);
            qsizetype nameEnd = 0;
            while (nameEnd < body.size() && body[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QString name = body.left(nameEnd).toString().toLower();
            const QStringView rest = body.mid(nameEnd);
            // Inline and unknown tags stay in the text range; parseSimpleHtml applies them or
            // reports them. A name followed by anything but a space or slash, as in `<p:x>`, is
            // not taken as a block tag either.
            if (!isBlockTag(name) || (!rest.isEmpty() && !rest[0].isSpace() && rest[0] != u'/')) {
                i = gt + 1;
                continue;
            }
            m_inlineEnd = lt;
            if (!flushInline())
                break;
            m_inlineBegin = gt + 1;
            // Set after the flush, which moves it to the start of the text, so that a fault in
            // open() or close() names the tag's line.
            m_at = lt;
            if (closing)
                close(name);
            else
                open(name, rest);
            i = gt + 1;
        }
        if (!m_error.isEmpty())
            return false;
        // Text after the last block tag has no tag to trigger its flush, so it is flushed here.
        m_inlineEnd = n;
        m_at = n;
        if (!flushInline())
            return false;
        // The Top entry at the bottom stays for good; more than one entry means an element was
        // left open.
        if (m_stack.size() > 1)
            return fault(QStringLiteral("značka <%1> není uzavřena").arg(m_stack.back().tag));
        return true;
    }

private:
    Context context() const { return m_stack.back().context; }

    bool fault(const QString& message)
    {
        // A later fault never replaces the first one. The line is the number of newlines before
        // m_at plus one.
        if (m_error.isEmpty()) {
            const int line = int(QStringView(m_html).left(m_at).count(u'\n')) + 1;
            m_error = QStringLiteral("%1 (řádek %2 textu)").arg(message).arg(line);
        }
        return false;
    }

    bool placeFault(const QString& tag, const char* where)
    {
        return fault(QStringLiteral("značka <%1> smí stát jen %2").arg(tag, QString::fromUtf8(where)));
    }

    void addParagraph(RichParagraph paragraph)
    {
        // Inside a cell the paragraph goes to that cell, otherwise to the document itself.
        if (m_cell)
            m_cell->push_back(std::move(paragraph));
        else
            m_document.blocks.emplace_back(std::move(paragraph));
    }

    // Turns the text since the last block tag into a paragraph.
    bool flushInline()
    {
        const QString raw = collapsed(QStringView(m_html).mid(m_inlineBegin, m_inlineEnd - m_inlineBegin));
        // Whitespace between block tags collapses to nothing and makes no paragraph, so sources
        // may be indented freely, even inside lists and tables.
        if (raw.isEmpty())
            return true;
        m_at = m_inlineBegin;
        switch (context()) {
        case Context::List: return fault(QStringLiteral("text v seznamu smí stát jen v <li>"));
        case Context::Table: case Context::Row: return fault(QStringLiteral("text v tabulce smí stát jen v <td> nebo <th>"));
        default: break;
        }
        QString inlineError;
        // A copy, because the settings of an open <p> have to last until its closing tag.
        RichParagraph paragraph = m_paragraph;
        paragraph.spans = parseSimpleHtml(raw, m_cellBase ? *m_cellBase : m_base, &inlineError);
        if (!inlineError.isEmpty())
            return fault(inlineError);
        // The number of open lists: 0 outside lists, 2 in a list within a list.
        paragraph.level = m_lists.size();
        // Taking the marker leaves later paragraphs of the same item indented but unmarked.
        paragraph.marker = std::move(m_marker);
        m_marker.clear();
        addParagraph(std::move(paragraph));
        return true;
    }

    // Checks that the tag may stand in the current context, then pushes it and prepares its state.
    // On a fault it returns before pushing, and the loop in parse() ends because m_error is set.
    void open(const QString& name, QStringView attributes)
    {
        const Context c = context();
        if (name == u"p") {
            if (c != Context::Top && c != Context::Item && c != Context::Cell)
                return void(placeFault(name, "v textu, v <li> nebo v buňce tabulky"));
            RichParagraph p;
            const QString align = attribute(attributes, u"align").toLower();
            if (align == u"center")
                p.align = HAlign::Center;
            else if (align == u"right")
                p.align = HAlign::Right;
            else if (align == u"justify")
                p.align = HAlign::Justify;
            else if (!align.isEmpty() && align != u"left")
                return void(fault(QStringLiteral("neznámé zarovnání „%1“ (left, center, right, justify)").arg(align)));
            // Without the attribute lineSpacing stays 0, which stands for the object's own
            // spacing.
            const QString spacing = attribute(attributes, u"spacing");
            if (!spacing.isEmpty()) {
                bool ok = false;
                p.lineSpacing = spacing.toDouble(&ok);
                if (!ok || p.lineSpacing < 0.5 || p.lineSpacing > 5.0)
                    return void(fault(QStringLiteral("řádkování „%1“ musí být číslo od 0.5 do 5").arg(spacing)));
            }
            m_paragraph = p;
            m_stack.push_back({Context::Paragraph, name});
        } else if (name == u"ul" || name == u"ol") {
            if (c != Context::Top && c != Context::Item)
                return void(placeFault(name, "v textu nebo v <li>"));
            // Each list has its own counter, so a nested <ol> starts at 1 and the outer one
            // continues afterwards.
            m_lists.push_back({name == u"ol", 0});
            m_stack.push_back({Context::List, name});
        } else if (name == u"li") {
            if (c != Context::List)
                return void(placeFault(name, "v <ul> nebo <ol>"));
            ListState& list = m_lists.back();
            ++list.counter;
            // Numbers for ordered lists; otherwise the depth picks the sign: a bullet at depths 1
            // and 3, a dash at depth 2.
            m_marker = list.ordered ? QString::number(list.counter) + u'.'
                                    : QString(m_lists.size() % 2 == 1 ? QChar(0x2022) : QChar(0x2013));
            m_stack.push_back({Context::Item, name});
        } else if (name == u"table") {
            if (c != Context::Top)
                return void(placeFault(name, "v textu, ne v seznamu ani v jiné tabulce"));
            RichTable table;
            table.border = attribute(attributes, u"border") != u"0";
            m_document.blocks.emplace_back(std::move(table));
            // Points into the blocks vector. It holds while the table is open because nothing is
            // appended to the document then: text goes to cells, and lists and further tables are
            // refused.
            m_table = &std::get<RichTable>(m_document.blocks.back());
            m_stack.push_back({Context::Table, name});
        } else if (name == u"tr") {
            if (c != Context::Table)
                return void(placeFault(name, "v <table>"));
            m_table->rows.emplace_back();
            m_stack.push_back({Context::Row, name});
        } else { // td, th
            if (c != Context::Row)
                return void(placeFault(name, "v <tr>"));
            m_table->rows.back().emplace_back();
            // Valid until the row grows, which needs this cell to be closed first, as <td> and
            // <th> are accepted only directly in a row.
            m_cell = &m_table->rows.back().back();
            if (name == u"th") {
                // The header style is a member because m_cellBase keeps pointing at it until the
                // cell closes.
                m_header = m_base;
                m_header.font.bold = true;
                m_cellBase = &m_header;
            }
            m_stack.push_back({Context::Cell, name});
        }
    }

    void close(const QString& name)
    {
        // Elements close strictly in reverse order. The Top entry has an empty tag, which matches
        // no block tag, so it is never popped.
        if (m_stack.back().tag != name) {
            if (m_stack.size() == 1)
                return void(fault(QStringLiteral("uzavírací značka </%1> nemá otevírací").arg(name)));
            return void(fault(QStringLiteral("značka </%1> uzavírá dřív než </%2>").arg(name, m_stack.back().tag)));
        }
        switch (context()) {
        case Context::Paragraph: m_paragraph = RichParagraph(); break;
        case Context::List: m_lists.pop_back(); break;
        // An item that held no text still has its marker here; clearing it keeps it off the next
        // paragraph.
        case Context::Item: m_marker.clear(); break;
        case Context::Table: m_table = nullptr; break;
        case Context::Cell: m_cell = nullptr; m_cellBase = nullptr; break;
        default: break;
        }
        m_stack.pop_back();
    }

    const QString& m_html;
    Span m_base;
    Span m_header;
    const Span* m_cellBase = nullptr;
    RichDocument& m_document;
    QString& m_error;
    std::vector<Open> m_stack{{Context::Top, QString()}};
    std::vector<ListState> m_lists;
    RichParagraph m_paragraph; // the open <p>'s settings
    QString m_marker;          // the open <li>'s, until its first paragraph takes it
    RichTable* m_table = nullptr;
    std::vector<RichParagraph>* m_cell = nullptr;
    qsizetype m_inlineBegin = 0;
    qsizetype m_inlineEnd = 0;
    qsizetype m_at = 0; // where the fault is
};

} // namespace

bool parseRichHtml(const QString& html, const Span& base, RichDocument& document, QString& error)
{
    // Results of an earlier call are dropped first. After a fault the document keeps the blocks
    // read before it, so the return value has to be checked.
    document.blocks.clear();
    error.clear();
    return RichParser(html, base, document, error).parse();
}

// The result may go through parseRichHtml again: "a<b" becomes "a&lt;b". A newline becomes <br>,
// since plain source newlines count as spaces there.
QString escapeRichText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case u'"': out += u"&quot;"_s; break;
        case u'\n': out += u"<br>"_s; break;
        // Dropped so that a CR LF pair gives one break.
        case u'\r': break;
        default: out += c;
        }
    }
    return out;
}

} // namespace sestava::text
