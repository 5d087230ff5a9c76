/*
 * Turns the items of a prepared page into SVG elements, in millimetres of the page. writeItems()
 * sends each item to the write() overload for its type; shapes, lines and frame sides end in
 * fillPath() and strokePath(), text in writeRun(). Looks are gathered as a Style and passed
 * through applyStyle(), which makes them a class or attributes. The id counter and the set of
 * defined pictures belong to one file, so startDocument() must run before its first page. Only
 * pictures can fail; other items that cannot be drawn are left out.
 */
#include "export/svg/svg_page_writer.h"

#include "export/svg/picture_store.h"
#include "export/svg/svg_markup.h"
#include "page/item_geometry.h"
#include "page/text_frame.h"
#include "text/font_registry.h"
#include "text/run_glyphs.h"
#include "text/text_layout.h"

namespace sestava::exporting::svg {

using namespace Qt::StringLiterals;
using namespace sestava::page;

namespace {

// The hex colour carries no alpha, so a translucent colour adds a second pair: "fill" is followed
// by "fill-opacity", "stroke" by "stroke-opacity".
void addPaint(Style& style, const QString& property, QRgb rgb)
{
    style.emplace_back(property, color(rgb));
    if (const QString alpha = opacity(rgb); !alpha.isEmpty())
        style.emplace_back(property + u"-opacity"_s, alpha);
}

QString fillRule(const QPainterPath& path)
{
    return path.fillRule() == Qt::OddEvenFill ? u"evenodd"_s : u"nonzero"_s;
}

} // namespace

PageWriter::PageWriter(const PreparedReport& report, StyleTable* styles, PictureStore& pictures,
                       PageWriterSettings settings)
    : m_report(report), m_styles(styles), m_pictures(pictures), m_settings(std::move(settings))
{
}

// Pictures defined in the former file cannot be referenced from the new one, so the set must be
// emptied along with the counter.
void PageWriter::startDocument()
{
    m_ids = 0;
    m_definedPictures.clear();
}

QString PageWriter::nextId(const char* prefix)
{
    // One counter serves every prefix, so the ids run c1, g2, c3 and do not repeat within a file.
    // Pictures do not use it; they have "p" and their own number.
    return QLatin1StringView(prefix) + QString::number(++m_ids);
}

// Adds attributes to the element started last, so it must be called before a child or text closes
// that start tag.
void PageWriter::applyStyle(QXmlStreamWriter& xml, const Style& style)
{
    if (m_styles) {
        xml.writeAttribute(u"class"_s, m_styles->classFor(style));
        return;
    }
    for (const auto& [name, value] : style)
        xml.writeAttribute(name, value);
}

bool PageWriter::writeItems(QXmlStreamWriter& xml, const PreparedPage& page, QString* error)
{
    // SVG paints in document order, so keeping the order of the items keeps which one covers
    // which.
    for (const Item& item : page.items) {
        if (!writeItem(xml, item, error))
            return false;
    }
    return true;
}

bool PageWriter::writeItem(QXmlStreamWriter& xml, const Item& item, QString* error)
{
    // The overload is chosen at compile time for each type the variant can hold, so a new item
    // type needs a write() of its own. Only the picture overload reports failure.
    bool ok = true;
    std::visit(
        [&](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, ImageItem>)
                ok = write(xml, it, error);
            else if constexpr (std::is_same_v<T, TextItem>) {
                if (m_settings.text)
                    write(xml, it);
            } else
                write(xml, it);
        },
        item);
    return ok;
}

void PageWriter::fillPath(QXmlStreamWriter& xml, const QPainterPath& path, QRgb fill)
{
    if (qAlpha(fill) == 0 || path.isEmpty())
        return;
    xml.writeEmptyElement(u"path"_s);
    xml.writeAttribute(u"d"_s, pathData(path));
    Style style;
    addPaint(style, u"fill"_s, fill);
    // Nonzero is the default in SVG, so only the even-odd rule has to be written.
    if (path.fillRule() == Qt::OddEvenFill)
        style.emplace_back(u"fill-rule"_s, fillRule(path));
    applyStyle(xml, style);
}

void PageWriter::strokePath(QXmlStreamWriter& xml, const QPainterPath& path, const Stroke& stroke, bool squareEnds)
{
    if (!stroke.visible() || path.isEmpty())
        return;
    if (stroke.style == LineStyle::Double) {
        // The painter fills the band of the two lines; so do we.
        fillPath(xml, doubleLineBand(path, stroke.width), stroke.color);
        // The band is a filled area, so caps, miter limit and dashes do not apply to it.
        return;
    }
    xml.writeEmptyElement(u"path"_s);
    xml.writeAttribute(u"d"_s, pathData(path));
    // Without "none" SVG would fill the path with black.
    Style style{{u"fill"_s, u"none"_s}};
    addPaint(style, u"stroke"_s, stroke.color);
    style.emplace_back(u"stroke-width"_s, number(stroke.width));
    // Qt's miter limit, not SVG's 4.
    style.emplace_back(u"stroke-miterlimit"_s, u"2"_s);
    if (squareEnds)
        style.emplace_back(u"stroke-linecap"_s, u"square"_s);
    const std::span<const double> dashes = dashPattern(stroke.style);
    if (!dashes.empty()) {
        QStringList lengths;
        // The pattern counts in line widths, SVG in user units: dashes of 4 and 2 at a width of
        // 0.5 mm become "2,1".
        for (const double d : dashes)
            lengths << number(d * stroke.width);
        style.emplace_back(u"stroke-dasharray"_s, lengths.join(u','));
    }
    applyStyle(xml, style);
}

void PageWriter::write(QXmlStreamWriter& xml, const FrameItem& item)
{
    const QRectF& r = item.box;
    // The fill is written before the sides, so that their lines lie on top of it.
    if (m_settings.fills && qAlpha(item.fill) > 0) {
        xml.writeEmptyElement(u"rect"_s);
        xml.writeAttribute(u"x"_s, number(r.x()));
        xml.writeAttribute(u"y"_s, number(r.y()));
        // A negative width or height is an error in SVG, hence the floor at 0.
        xml.writeAttribute(u"width"_s, number(std::max(0.0, r.width())));
        xml.writeAttribute(u"height"_s, number(std::max(0.0, r.height())));
        Style style;
        addPaint(style, u"fill"_s, item.fill);
        applyStyle(xml, style);
    }
    const std::array<QLineF, 4> sides = frameSides(r);
    // Each side is a path of its own, since its colour, width and style may differ from the
    // others. A square cap lengthens it by half its width at both ends.
    for (std::size_t side = 0; side < 4; ++side) {
        const Stroke& s = item.sides[side];
        QPainterPath path(sides[side].p1());
        path.lineTo(sides[side].p2());
        strokePath(xml, path, s, frameSideCap(s.style) == Qt::SquareCap);
    }
}

void PageWriter::write(QXmlStreamWriter& xml, const LineItem& item)
{
    // The end points are relative to the corner of the box; adding it gives page coordinates.
    // Shapes, paths and gradients are moved the same way.
    QPainterPath path(item.p1 + item.box.topLeft());
    path.lineTo(item.p2 + item.box.topLeft());
    strokePath(xml, path, item.stroke);
}

void PageWriter::write(QXmlStreamWriter& xml, const ShapeItem& item)
{
    const QPainterPath path = shapeOutline(item).translated(item.box.topLeft());
    if (m_settings.fills)
        fillPath(xml, path, item.fill);
    strokePath(xml, path, item.stroke);
}

void PageWriter::write(QXmlStreamWriter& xml, const PathItem& item)
{
    const QPainterPath path = item.path.translated(item.box.topLeft());
    fillPath(xml, path, item.fill);
    strokePath(xml, path, item.stroke);
}

bool PageWriter::write(QXmlStreamWriter& xml, const ImageItem& item, QString* error)
{
    // Leaving here is no error. It also keeps zero out of the divisions by the pixel size below.
    const QSize pixels = m_pictures.pixelSize(item.image);
    if (pixels.isEmpty() || item.box.isEmpty())
        return true;
    const QString href = m_pictures.href(item.image, error);
    // An empty href means either a picture to skip or a file that could not be written, and only
    // the message tells them apart. `error` must therefore be empty on entry, or a skipped picture
    // would end the export.
    if (href.isEmpty())
        return error->isEmpty();
    QString clip;
    if (item.clip) {
        clip = nextId("c");
        xml.writeStartElement(u"clipPath"_s);
        xml.writeAttribute(u"id"_s, clip);
        xml.writeEmptyElement(u"rect"_s);
        xml.writeAttribute(u"x"_s, number(item.clip->x()));
        xml.writeAttribute(u"y"_s, number(item.clip->y()));
        xml.writeAttribute(u"width"_s, number(std::max(0.0, item.clip->width())));
        xml.writeAttribute(u"height"_s, number(std::max(0.0, item.clip->height())));
        xml.writeEndElement();
        // On a group: the clip is in page millimetres, not in the scaled space of the picture.
        xml.writeStartElement(u"g"_s);
        xml.writeAttribute(u"clip-path"_s, u"url(#"_s + clip + u')');
    }
    const QRectF& b = item.box;
    // Sharing by definition pays only for embedded data; a picture in a file is already referred
    // to by a short path.
    const bool unified = m_pictures.settings().embedded && m_pictures.settings().unified;
    if (unified) {
        // Defined once per file at its natural pixel size; each use scales it into its box.
        const QString id = u"p"_s + QString::number(item.image + 1);
        // The insertion succeeds only at the first use in this file, so the long data URL is
        // written once and later uses refer to the id.
        if (m_definedPictures.insert(item.image).second) {
            xml.writeStartElement(u"defs"_s);
            xml.writeEmptyElement(u"image"_s);
            xml.writeAttribute(u"id"_s, id);
            xml.writeAttribute(u"width"_s, QString::number(pixels.width()));
            xml.writeAttribute(u"height"_s, QString::number(pixels.height()));
            xml.writeAttribute(u"preserveAspectRatio"_s, u"none"_s);
            xml.writeAttribute(u"xlink:href"_s, href);
            xml.writeEndElement();
        }
        xml.writeEmptyElement(u"use"_s);
        xml.writeAttribute(u"xlink:href"_s, u'#' + id);
        // A picture of 200 x 100 pixels in a box of 40 x 20 mm at (10, 5) gets "matrix(0.2 0 0 0.2
        // 10 5)".
        xml.writeAttribute(u"transform"_s, transform(QTransform(b.width() / pixels.width(), 0, 0,
                                                                  b.height() / pixels.height(), b.x(), b.y())));
    } else {
        xml.writeEmptyElement(u"image"_s);
        xml.writeAttribute(u"x"_s, number(b.x()));
        xml.writeAttribute(u"y"_s, number(b.y()));
        xml.writeAttribute(u"width"_s, number(b.width()));
        xml.writeAttribute(u"height"_s, number(b.height()));
        xml.writeAttribute(u"preserveAspectRatio"_s, u"none"_s);
        xml.writeAttribute(u"xlink:href"_s, href);
    }
    // Closes the group opened for the clip.
    if (!clip.isEmpty())
        xml.writeEndElement();
    return true;
}

bool PageWriter::startLink(QXmlStreamWriter& xml, const QString& url, int targetPage)
{
    QString href;
    // An address takes precedence over a page. One that linkTarget() refuses gives no link at all,
    // even if a target page is set.
    if (!url.isEmpty())
        href = linkTarget(url);
    else if (targetPage >= 0 && targetPage < m_report.totalPages() && m_settings.pageHref)
        href = m_settings.pageHref(targetPage);
    if (href.isEmpty())
        return false;
    // The element stays open: on true the caller must end it after writing its content, on false
    // there is nothing to end.
    xml.writeStartElement(u"a"_s);
    xml.writeAttribute(u"xlink:href"_s, href);
    return true;
}

void PageWriter::write(QXmlStreamWriter& xml, const LinkItem& item)
{
    if (!startLink(xml, item.url, item.targetPage))
        return;
    // Invisible, yet painted, so that it takes the clicks.
    xml.writeEmptyElement(u"rect"_s);
    xml.writeAttribute(u"x"_s, number(item.box.x()));
    xml.writeAttribute(u"y"_s, number(item.box.y()));
    xml.writeAttribute(u"width"_s, number(std::max(0.0, item.box.width())));
    xml.writeAttribute(u"height"_s, number(std::max(0.0, item.box.height())));
    xml.writeAttribute(u"fill"_s, u"#000"_s);
    xml.writeAttribute(u"fill-opacity"_s, u"0"_s);
    xml.writeEndElement();
}

void PageWriter::write(QXmlStreamWriter& xml, const GradientItem& item)
{
    const QPainterPath area = gradientArea(item).translated(item.box.topLeft());
    if (area.isEmpty())
        return;
    const QPointF from = item.from + item.box.topLeft();
    const QPointF to = item.to + item.box.topLeft();
    const QSizeF radii = gradientRadii(item);
    // Where the painter has no gradient to draw, it fills with the end colour.
    const bool flat = item.kind == GradientKind::Linear ? from == to : radii.width() <= 0.0 || radii.height() <= 0.0;
    // The alpha of the item's colours is ignored. Forcing it to opaque also keeps fillPath() from
    // dropping an end colour whose alpha is 0.
    const QRgb start = item.start | 0xff000000u;
    const QRgb end = item.end | 0xff000000u;
    if (flat) {
        fillPath(xml, area, end);
        return;
    }
    const QString id = nextId("g");
    xml.writeStartElement(u"defs"_s);
    if (item.kind == GradientKind::Linear) {
        xml.writeStartElement(u"linearGradient"_s);
        xml.writeAttribute(u"id"_s, id);
        xml.writeAttribute(u"gradientUnits"_s, u"userSpaceOnUse"_s);
        xml.writeAttribute(u"x1"_s, number(from.x()));
        xml.writeAttribute(u"y1"_s, number(from.y()));
        xml.writeAttribute(u"x2"_s, number(to.x()));
        xml.writeAttribute(u"y2"_s, number(to.y()));
    } else {
        // A unit circle scaled to the end ellipse, as the painter's brush is.
        xml.writeStartElement(u"radialGradient"_s);
        xml.writeAttribute(u"id"_s, id);
        xml.writeAttribute(u"gradientUnits"_s, u"userSpaceOnUse"_s);
        xml.writeAttribute(u"cx"_s, u"0"_s);
        xml.writeAttribute(u"cy"_s, u"0"_s);
        xml.writeAttribute(u"r"_s, u"1"_s);
        // Radii of 30 and 10 around (50, 40) give "matrix(30 0 0 10 50 40)", which stretches the
        // unit circle into that ellipse.
        xml.writeAttribute(u"gradientTransform"_s,
                           transform(QTransform(radii.width(), 0, 0, radii.height(), from.x(), from.y())));
    }
    for (const auto& [offset, rgb] : {std::pair{u"0"_s, start}, std::pair{u"1"_s, end}}) {
        xml.writeEmptyElement(u"stop"_s);
        xml.writeAttribute(u"offset"_s, offset);
        xml.writeAttribute(u"stop-color"_s, color(rgb));
    }
    // Ends the gradient, then the defs around it.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEmptyElement(u"path"_s);
    xml.writeAttribute(u"d"_s, pathData(area));
    // The id is part of the style, so with a style sheet each gradient gets a class of its own.
    Style style{{u"fill"_s, u"url(#"_s + id + u')'}};
    if (area.fillRule() == Qt::OddEvenFill)
        style.emplace_back(u"fill-rule"_s, fillRule(area));
    applyStyle(xml, style);
}

void PageWriter::write(QXmlStreamWriter& xml, const TextItem& item)
{
    // Remembers whether a link was really opened: with a refused address the text is still
    // written, only without the link, and no end tag may follow. The -1 stands for no target page.
    const bool linked = !item.url.isEmpty() && startLink(xml, item.url, -1);
    xml.writeStartElement(u"g"_s);
    // Runs are placed in the text's own frame; the group carries them onto the page, rotation
    // included if the frame has one.
    if (const QString t = transform(textFrameToPage(item)); !t.isEmpty())
        xml.writeAttribute(u"transform"_s, t);
    // Deferred text is resolved only now, with the total number of pages at hand; other items
    // bring their runs ready.
    if (item.deferred) {
        for (const TextRun& run : text::resolveDeferred(item, m_report.totalPages(), m_report))
            writeRun(xml, run);
    } else {
        for (const TextRun& run : item.runs)
            writeRun(xml, run);
    }
    xml.writeEndElement();
    if (linked)
        xml.writeEndElement();
}

void PageWriter::writeRun(QXmlStreamWriter& xml, const TextRun& run)
{
    if (run.font >= m_report.fontCount())
        return; // damaged page: no such font
    const FontKey key = m_report.font(run.font);
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    // A run without text may still have lines to draw, so only the text element is skipped.
    if (!run.text.isEmpty()) {
        text::RunGlyphs glyphs;
        text::placeGlyphs(face, key.sizePt, run.text, run.wordSpacing, glyphs);
        // Explicit positions keep the viewer from spacing the text by its own font's advances.
        // With run.x at 10, offsets 0 and 2.5 give "10 12.5".
        QString xs;
        xs.reserve(qsizetype(glyphs.x.size()) * 7);
        for (const double x : glyphs.x) {
            if (!xs.isEmpty())
                xs += u' ';
            xs += number(run.x + x);
        }
        xml.writeStartElement(u"text"_s);
        // Without it, repeated and leading spaces would be collapsed and the characters after them
        // would take the wrong x values.
        xml.writeAttribute(u"xml:space"_s, u"preserve"_s);
        xml.writeAttribute(u"x"_s, xs);
        xml.writeAttribute(u"y"_s, number(run.baseline));
        Style style{{u"font-family"_s, cssString(key.family) + u", sans-serif"_s},
                    // A unit, since a style sheet takes no bare number; px is the user unit (mm here).
                    {u"font-size"_s, number(key.sizePt * text::FontFace::mmPerPt()) + u"px"_s}};
        if (key.bold)
            style.emplace_back(u"font-weight"_s, u"bold"_s);
        if (key.italic)
            style.emplace_back(u"font-style"_s, u"italic"_s);
        addPaint(style, u"fill"_s, run.color);
        applyStyle(xml, style);
        // xmlSafe() replaces one code unit by one, so the text keeps its length and stays in step
        // with the x values.
        xml.writeCharacters(xmlSafe(run.text));
        xml.writeEndElement();
    }
    // Lines where the painter draws them, from the font's own metrics.
    const double unit = face.mmPerUnit(key.sizePt);
    const auto bar = [&](double top, double thickness) {
        xml.writeEmptyElement(u"rect"_s);
        xml.writeAttribute(u"x"_s, number(run.x));
        xml.writeAttribute(u"y"_s, number(top));
        xml.writeAttribute(u"width"_s, number(std::max(0.0, run.width)));
        xml.writeAttribute(u"height"_s, number(thickness));
        Style style;
        addPaint(style, u"fill"_s, run.color);
        applyStyle(xml, style);
    };
    if (run.flags & std::uint8_t(RunFlag::Underline)) {
        // The font measures upwards from the baseline while y grows downwards, hence the
        // subtraction; half the thickness leads from the middle of the line to its top. With the
        // baseline at 20, a position of -100 units, 0.005 mm per unit and a thickness of 0.25 mm,
        // the top is 20 + 0.5 - 0.125 = 20.375.
        const double thickness = face.underlineThickness() * unit;
        bar(run.baseline - face.underlinePosition() * unit - thickness / 2, thickness);
    }
    // Here the position is taken as the top edge of the line, so no half thickness is subtracted.
    if (run.flags & std::uint8_t(RunFlag::StrikeOut))
        bar(run.baseline - face.strikeOutPosition() * unit, face.strikeOutThickness() * unit);
}

} // namespace sestava::exporting::svg
