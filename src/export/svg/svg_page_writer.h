#pragma once
// Writes the items of one prepared page as SVG elements, in page
// millimetres, with the page painter's geometry: the same outlines, double
// lines, dash patterns and frame ends, and text placed glyph by glyph where
// the painter puts it. The SVG document and HTML's inline graphics use it.

#include "export/svg/style_table.h"
#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QString>
#include <QXmlStreamWriter>

#include <functional>
#include <unordered_set>

namespace sestava::exporting {
class PictureStore;
}

namespace sestava::exporting::svg {

struct PageWriterSettings {
    bool text = true;         // text items as <text>; false leaves them to the caller
    bool fills = true;        // the fills of frames and shapes
    // The href of a link to a page of the report (0-based).
    std::function<QString(int page)> pageHref;
};

class PageWriter {
public:
    // With `styles`, presentation goes into its classes; without, into attributes.
    PageWriter(const page::PreparedReport& report, StyleTable* styles, PictureStore& pictures,
               PageWriterSettings settings);

    // A new file: ids and the pictures defined in it start again.
    void startDocument();
    // The page's items in paint order. False with a Czech message when a
    // picture cannot be written.
    bool writeItems(QXmlStreamWriter& xml, const page::PreparedPage& page, QString* error);
    // One item, as writeItems writes it.
    bool writeItem(QXmlStreamWriter& xml, const page::Item& item, QString* error);

private:
    void write(QXmlStreamWriter& xml, const page::FrameItem& item);
    void write(QXmlStreamWriter& xml, const page::TextItem& item);
    void write(QXmlStreamWriter& xml, const page::LineItem& item);
    void write(QXmlStreamWriter& xml, const page::ShapeItem& item);
    void write(QXmlStreamWriter& xml, const page::PathItem& item);
    bool write(QXmlStreamWriter& xml, const page::ImageItem& item, QString* error);
    void write(QXmlStreamWriter& xml, const page::LinkItem& item);
    void write(QXmlStreamWriter& xml, const page::GradientItem& item);

    void writeRun(QXmlStreamWriter& xml, const page::TextRun& run);
    void strokePath(QXmlStreamWriter& xml, const QPainterPath& path, const page::Stroke& stroke,
                    bool squareEnds = false);
    void fillPath(QXmlStreamWriter& xml, const QPainterPath& path, QRgb fill);
    void applyStyle(QXmlStreamWriter& xml, const Style& style);
    // Starts <a> for a link; false when the link is dropped.
    bool startLink(QXmlStreamWriter& xml, const QString& url, int targetPage);
    QString nextId(const char* prefix);

    const page::PreparedReport& m_report;
    StyleTable* m_styles;
    PictureStore& m_pictures;
    PageWriterSettings m_settings;
    int m_ids = 0;
    std::unordered_set<page::ImageId> m_definedPictures;
};

} // namespace sestava::exporting::svg
