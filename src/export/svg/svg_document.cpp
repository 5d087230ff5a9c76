/*
 * Writes report pages as SVG in which one user unit is one millimetre. A document begins with
 * writeStart(), which forgets the ids and classes of the file before; the pages then go through
 * writePage(), and the closing tag and the check for a write error come last. Pages in a document
 * of all pages are shifted down by the heights of those above, and since the total size stands in
 * the first tag, a measuring pass precedes the writing.
 */
#include "export/svg/svg_document.h"

#include "export/core/export_sink.h"
#include "export/svg/svg_markup.h"

#include <QUrl>

namespace sestava::exporting::svg {

using namespace Qt::StringLiterals;

namespace {

// Single writes are not checked where they happen; the sink is asked here, so this must come after
// the last write to the file.
bool written(QString* error, const ExportSink& sink)
{
    if (sink.writeError().isEmpty())
        return true;
    *error = sink.writeError();
    return false;
}

} // namespace

QString pageAnchor(int page)
{
    return u"#strana"_s + QString::number(page + 1);
}

QString fileHref(const QString& fileName)
{
    // "a b#1.svg" becomes "a%20b%231.svg"; unescaped, the part from '#' on would be taken for an
    // anchor.
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

// With a null style table the page writer puts styles on the elements as attributes; m_styles then
// stays empty and writePage() finds no rules to write.
DocumentWriter::DocumentWriter(const page::PreparedReport& report, PictureStore& pictures,
                               const DocumentSettings& settings)
    : m_report(report), m_settings(settings),
      m_pages(report, settings.styleElement ? &m_styles : nullptr, pictures,
              PageWriterSettings{true, true, settings.pageHref})
{
}

std::shared_ptr<const page::PreparedPage> DocumentWriter::page(int index, QString* error) const
{
    auto page = m_report.pages().page(index);
    if (!page) {
        *error = u"Stranu %1 sestavy nelze načíst z mezipaměti stran."_s.arg(index + 1);
        return nullptr;
    }
    return m_settings.items.apply(std::move(page));
}

void DocumentWriter::writeStart(QIODevice& out, QSizeF size)
{
    // The two resets belong together: ids and class numbers start over, and a style known from the
    // former file needs its rule written again in this one.
    m_pages.startDocument();
    m_styles.clear();
    QString head = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                   "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"_s;
    // The viewBox repeats the size in millimetres, so coordinates need no conversion: a page of
    // 210 x 297 mm gets "0 0 210 297".
    head += u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.1\" width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n"_s
                .arg(number(size.width()), number(size.height()));
    if (!m_settings.title.isEmpty())
        head += u"<title>"_s + xmlSafe(m_settings.title).toHtmlEscaped() + u"</title>\n"_s;
    out.write(head.toUtf8());
}

bool DocumentWriter::writePage(QIODevice& out, const page::PreparedPage& page, int index, double top, QString* error)
{
    // The page's elements first, so that the styles they made go before them.
    QByteArray body;
    {
        QXmlStreamWriter xml(&body);
        xml.setAutoFormatting(m_settings.formatted);
        xml.setAutoFormattingIndent(1);
        xml.writeStartElement(u"g"_s);
        // The anchor without its '#', so that links made by pageAnchor() land on this group.
        xml.writeAttribute(u"id"_s, pageAnchor(index).mid(1));
        if (top != 0.0)
            xml.writeAttribute(u"transform"_s, u"translate(0 %1)"_s.arg(number(top)));
        // White paper, as the painter draws it.
        xml.writeEmptyElement(u"rect"_s);
        xml.writeAttribute(u"width"_s, number(page.size.width()));
        xml.writeAttribute(u"height"_s, number(page.size.height()));
        xml.writeAttribute(u"fill"_s, u"#ffffff"_s);
        // On failure nothing of this page has reached `out`, since its elements are still only in
        // `body`.
        if (!m_pages.writeItems(xml, page, error))
            return false;
        xml.writeEndElement();
    }
    // Holds only classes first met on this page; the rules of earlier ones already stand higher up
    // in the file.
    if (const QString rules = m_styles.takeNewRules(); !rules.isEmpty())
        out.write((u"<style type=\"text/css\"><![CDATA[\n"_s + rules + u"]]></style>\n"_s).toUtf8());
    out.write(body);
    out.write("\n");
    return true;
}

bool DocumentWriter::writeOnePage(int index, const QString& path, ExportSink& sink, QString* error)
{
    const auto page = this->page(index, error);
    if (!page)
        return false;
    QIODevice* out = sink.create(path, error);
    if (!out)
        return false;
    writeStart(*out, page->size);
    if (!writePage(*out, *page, index, 0.0, error))
        return false;
    out->write("</svg>\n");
    return written(error, sink);
}

bool DocumentWriter::writeAllPages(const QString& path, ExportSink& sink, const ExportJob& job, QString* error)
{
    // The document's size comes first, so the pages are measured before they are written.
    const int total = m_report.totalPages();
    // The widest page by the sum of heights: 210 x 297 and 297 x 210 give 297 x 507. This pass
    // reads the pages without the filter, so the filter must leave their size alone.
    QSizeF size(0, 0);
    for (int i = 0; i < total; ++i) {
        const auto page = m_report.pages().page(i);
        if (!page) {
            *error = u"Stranu %1 sestavy nelze načíst z mezipaměti stran."_s.arg(i + 1);
            return false;
        }
        size = QSizeF(std::max(size.width(), page->size.width()), size.height() + page->size.height());
    }
    QIODevice* out = sink.create(path, error);
    if (!out)
        return false;
    writeStart(*out, size);
    double top = 0.0;
    for (int i = 0; i < total; ++i) {
        const auto page = this->page(i, error);
        if (!page)
            return false;
        if (!writePage(*out, *page, i, top, error))
            return false;
        top += page->size.height();
        if (!job.step(i + 1, total)) {
            // A stop asked for by the job returns false without a message, which tells it from a
            // failure.
            error->clear();
            return false;
        }
    }
    out->write("</svg>\n");
    return written(error, sink);
}

} // namespace sestava::exporting::svg
