// The simple HTML of text objects: tags become spans, the rest stays text.

#include "text/text_layout.h"

#include <QColor>
#include <QTest>

using namespace sestava;
using namespace sestava::text;

namespace {

// "text{bius^_ #rrggbb face size}" per span, joined by "|"; only what
// differs from the base span is listed.
QString describe(const std::vector<Span>& spans, const Span& base)
{
    QStringList parts;
    for (const Span& s : spans) {
        QString style;
        // Bold, italic, flags and script are listed when set; colour, family and size when they
        // differ from the base. The two ways agree for parse(), whose base is neither bold nor
        // italic.
        if (s.font.bold) style += u'b';
        if (s.font.italic) style += u'i';
        if (s.flags & std::uint8_t(page::RunFlag::Underline)) style += u'u';
        if (s.flags & std::uint8_t(page::RunFlag::StrikeOut)) style += u's';
        if (s.script > 0) style += u'^';
        if (s.script < 0) style += u'_';
        if (s.color != base.color) style += u' ' + QColor(s.color).name();
        if (s.font.family != base.font.family) style += u' ' + s.font.family;
        if (s.font.sizePt != base.font.sizePt) style += u' ' + QString::number(s.font.sizePt);
        // Colour, family and size bring a space with them, which would lead the list when no
        // letter comes first; trimmed() removes it, giving r{#ff0000}.
        parts << (style.isEmpty() ? s.text : s.text + u'{' + style.trimmed() + u'}');
    }
    return parts.join(u'|');
}

} // namespace

class TestSimpleHtml : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("spans");
        QTest::newRow("plain") << "Dobrý den" << "Dobrý den";
        QTest::newRow("bold") << "a<b>b</b>c" << "a|b{b}|c";
        QTest::newRow("nested") << "<b><i>x</i>y</b>" << "x{bi}|y{b}";
        QTest::newRow("upper case tags") << "<B>x</B>" << "x{b}";
        QTest::newRow("underline, strike") << "<u>a</u><s>b</s>" << "a{u}|b{s}";
        QTest::newRow("sub and sup") << "H<sub>2</sub>O m<sup>2</sup>" << "H|2{_}|O m|2{^}";
        QTest::newRow("font colour") << "<font color=\"#ff0000\">r</font>" << "r{#ff0000}";
        QTest::newRow("font named colour") << "<font color='blue'>m</font>" << "m{#0000ff}";
        QTest::newRow("font face and size") << "<font face=\"DejaVu Sans\" size=14>x</font>y"
                                            << "x{DejaVu Sans 14}|y";
        QTest::newRow("bad colour ignored") << "<font color=nic>x</font>" << "x";
        // A line break becomes a newline inside the running span, so the four letters stay one
        // span.
        QTest::newRow("line breaks") << "a<br>b<br/>c<BR />d" << "a\nb\nc\nd";
        // 268 is decimal and 10d hexadecimal, for Č and č; the no-break space stays U+00A0 and
        // does not become a plain space.
        QTest::newRow("entities") << "&lt;&amp;&gt;&quot;&#268;&#x10d;&nbsp;" << "<&>\"Čč\u00a0";
        // D800 is a surrogate, not a character, so the reference is left as typed, like the
        // unknown name.
        QTest::newRow("unknown entity") << "a &bogus; &#xD800; & b" << "a &bogus; &#xD800; & b";
        QTest::newRow("unknown tag kept") << "<x>a</x>" << "<x>a</x>";
        QTest::newRow("unclosed tag") << "<b>a" << "a{b}";
        QTest::newRow("stray closing tag") << "a</b>c" << "a</b>c";
        // The closing b also ends the i opened inside it, so c is back in the base style.
        QTest::newRow("overlapping tags") << "<b>a<i>b</b>c" << "a{b}|b{bi}|c";
        QTest::newRow("comparison, not a tag") << "1 < 2 > 0" << "1 < 2 > 0";
        QTest::newRow("tag name with more letters") << "<big>a</big>" << "<big>a</big>";
        // Neighbours of equal style are merged; without that the result would be a{b}|b{b}.
        QTest::newRow("same style joins") << "<b>a</b><b>b</b>" << "ab{b}";
        QTest::newRow("empty") << "" << "";
    }
    void parse()
    {
        QFETCH(QString, html);
        QFETCH(QString, spans);
        Span base;
        base.font = page::FontKey{QStringLiteral("Liberation Sans"), 10.0, false, false};
        QCOMPARE(describe(parseSimpleHtml(html, base), base), spans);
    }

    void keepsBaseStyle()
    {
        Span base;
        base.font = page::FontKey{QStringLiteral("Liberation Serif"), 12.0, true, false};
        base.color = qRgb(0, 128, 0);
        // The base lends its style, not its text; this word must not turn up in the result.
        base.text = QStringLiteral("ignored");
        const auto spans = parseSimpleHtml(QStringLiteral("a<i>b</i>"), base);
        // A failed QCOMPARE returns from the test, so the indexing below is reached with two spans
        // present.
        QCOMPARE(spans.size(), std::size_t(2));
        QCOMPARE(spans[0].text, QStringLiteral("a"));
        // Bold comes from the base and the tag adds italic to it.
        QCOMPARE(spans[1].font, (page::FontKey{QStringLiteral("Liberation Serif"), 12.0, true, true}));
        QCOMPARE(spans[1].color, qRgb(0, 128, 0));
    }
};

QTEST_MAIN(TestSimpleHtml)
#include "tst_simple_html.moc"
