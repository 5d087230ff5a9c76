/*
 * Writes a report as one HTML document: the head with its styles, then the body, then the closing
 * tags. The body comes either from TableWriter or from writePages, which loads, filters and writes
 * one page at a time. Each placed page is a box with an optional inline SVG for its graphics,
 * followed by its texts. Both ways put their pictures through the same store, and a failure or a
 * cancel stops the output where it stands.
 */
#include "export/html/html_document.h"

#include "export/html/html_table.h"
#include "export/html/html_text.h"
#include "export/svg/svg_markup.h"

#include <QXmlStreamWriter>

namespace sestava::exporting::html {

using namespace Qt::StringLiterals;

namespace {

// Page ids count from 1, so index 0 gives strana1. The id of a page box and the link targets given
// to the SVG writer both come from here and must stay equal for links to work.
QString anchor(int page)
{
    return u"strana"_s + QString::number(page + 1);
}

bool hasGraphics(const page::PreparedPage& page)
{
    return std::any_of(page.items.begin(), page.items.end(),
                       [](const page::Item& item) { return !std::holds_alternative<page::TextItem>(item); });
}

} // namespace

// The report and the picture store are kept as references and must outlive the writer, while the
// settings are copied.
DocumentWriter::DocumentWriter(const page::PreparedReport& report, PictureStore& pictures,
                               const DocumentSettings& settings)
    : m_report(report), m_settings(settings), m_pictures(pictures),
      m_graphics(report, nullptr, pictures,
                 svg::PageWriterSettings{false, settings.background,
                                         [](int page) { return u'#' + anchor(page); }})
{
}

QString DocumentWriter::head() const
{
    QString html = u"<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"_s;
    // The title is report data and goes through escaping, so a character such as < cannot end the
    // element early.
    html += u"<meta name=\"generator\" content=\"Sestava\">\n<title>"_s + escaped(m_settings.title) + u"</title>\n"_s;
    html += u"<style>\n"
            "body{margin:0;background:#e0e0e0;font-kerning:none;font-variant-ligatures:none;"
            "text-rendering:geometricPrecision}\n"
            ".p{position:relative;overflow:hidden;background:#fff;color:#000;margin:0 0 5mm 0;"
            "box-shadow:0 0 1mm #808080}\n"
            ".p>svg{position:absolute;left:0;top:0}\n"
            "@media print{body{background:none}.p{margin:0;box-shadow:none;break-after:page}}\n"
            "@page{margin:0}\n"_s;
    html += m_settings.table ? tableStyleSheet() : textStyleSheet(m_report);
    if (m_settings.centered)
        html += u".p,table.g{margin-left:auto;margin-right:auto}\n"_s;
    html += u"</style>\n</head>\n"_s;
    // Our own script, never data: it only opens the print dialog.
    html += m_settings.print ? u"<body onload=\"window.print()\">\n"_s : u"<body>\n"_s;
    return html;
}

// The whole page is gathered in a string and written at the end, so a page whose graphics fail
// leaves nothing of itself in the output.
bool DocumentWriter::writePage(QIODevice& out, const page::PreparedPage& page, int index, QString* error)
{
    const QString width = svg::number(page.size.width());
    const QString height = svg::number(page.size.height());
    QString html = u"<div class=\"p\" id=\""_s + anchor(index) + u"\" style=\""_s
                   + (m_settings.fixedWidth ? u"width:"_s : u"min-width:"_s) + width + u"mm;height:"_s + height
                   + u"mm\">\n"_s;
    // A page with nothing but texts gets no SVG element at all.
    if (hasGraphics(page)) {
        QByteArray graphics;
        // No document start is written, because an XML declaration has no place in the middle of
        // an HTML body.
        QXmlStreamWriter xml(&graphics);
        xml.writeStartElement(u"svg"_s);
        xml.writeAttribute(u"xmlns"_s, u"http://www.w3.org/2000/svg"_s);
        xml.writeAttribute(u"xmlns:xlink"_s, u"http://www.w3.org/1999/xlink"_s);
        xml.writeAttribute(u"width"_s, width + u"mm"_s);
        xml.writeAttribute(u"height"_s, height + u"mm"_s);
        // The viewBox repeats the size in millimetres, so on a page of 210 by 297 mm one SVG unit
        // is one millimetre and item coordinates need no scaling.
        xml.writeAttribute(u"viewBox"_s, u"0 0 "_s + width + u' ' + height);
        m_graphics.startDocument();
        if (!m_graphics.writeItems(xml, page, error))
            return false;
        xml.writeEndElement();
        html += QString::fromUtf8(graphics) + u'\n';
    }
    for (const page::Item& item : page.items) {
        if (const auto* text = std::get_if<page::TextItem>(&item))
            appendTextItem(html, *text, m_report);
    }
    html += u"\n</div>\n"_s;
    out.write(html.toUtf8());
    return true;
}

bool DocumentWriter::write(QIODevice& out, const ExportJob& job, QString* error)
{
    out.write(head().toUtf8());
    if (m_settings.table) {
        TableWriter tables(m_report, m_pictures,
                           TableSettings{m_settings.fixedWidth, m_settings.background, m_settings.emptyLines,
                                         m_settings.items});
        if (!tables.write(out, job, error))
            return false;
    } else if (!writePages(out, job, error)) {
        return false;
    }
    // Reached after success alone; a report without pages still gets here in the placed layout and
    // gives a valid empty body.
    out.write("</body>\n</html>\n");
    return true;
}

bool DocumentWriter::writePages(QIODevice& out, const ExportJob& job, QString* error)
{
    const int total = m_report.totalPages();
    for (int i = 0; i < total; ++i) {
        const auto page = m_settings.items.apply(m_report.pages().page(i));
        if (!page) {
            *error = u"Stranu %1 sestavy nelze načíst z mezipaměti stran."_s.arg(i + 1);
            return false;
        }
        if (!writePage(out, *page, i, error))
            return false;
        // The step comes after the page is written, so a cancel keeps that page in the output. The
        // cleared error is what tells a cancel from a failure.
        if (!job.step(i + 1, total)) {
            error->clear();
            return false;
        }
    }
    return true;
}

} // namespace sestava::exporting::html
