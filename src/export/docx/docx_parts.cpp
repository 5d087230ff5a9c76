/*
 * Builds the small XML parts of the package, each returned as a byte array by a function that
 * passes its content to one shared helper. The parts depend on one another through plain strings:
 * the names in the content types, the targets of the relationships and the paths the exporter
 * gives the zip must agree, so a renamed part has to change in all of them. Only the picture list,
 * the default font and the report's information vary from one report to the next.
 */
#include "export/docx/docx_parts.h"

#include <QXmlStreamWriter>

#include <cmath>

namespace sestava::exporting::docx {

using namespace Qt::StringLiterals;

namespace {

const QString relationshipsNs = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
// Ends with a slash because callers append the kind, such as "styles" or "image".
const QString officeRelations = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;
const QString wordNs = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;

// Writes one XML part through `body`, with the declaration every part starts with.
template <typename Body>
QByteArray xmlPart(Body body)
{
    // The stream writer puts UTF-8 into `bytes`; the `true` marks the document as standalone.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(u"1.0"_s, true);
    body(xml);
    xml.writeEndDocument();
    return bytes;
}

// A target is resolved from the folder of the part that owns the relationship. The package's own
// relationships therefore say word/document.xml, while those of the document say styles.xml or
// media/image1.png, which lie under word/.
void relation(QXmlStreamWriter& xml, const QString& id, const QString& type, const QString& target)
{
    xml.writeEmptyElement(u"Relationship"_s);
    xml.writeAttribute(u"Id"_s, id);
    xml.writeAttribute(u"Type"_s, type);
    xml.writeAttribute(u"Target"_s, target);
}

} // namespace

QByteArray contentTypesPart()
{
    return xmlPart([](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"Types"_s);
        xml.writeDefaultNamespace(u"http://schemas.openxmlformats.org/package/2006/content-types"_s);
        // A type for every file with this extension. Both picture types are declared even when the
        // report has no pictures, and they must cover the suffixes the media store gives its
        // files.
        const auto byExtension = [&](const QString& extension, const QString& type) {
            xml.writeEmptyElement(u"Default"_s);
            xml.writeAttribute(u"Extension"_s, extension);
            xml.writeAttribute(u"ContentType"_s, type);
        };
        byExtension(u"rels"_s, u"application/vnd.openxmlformats-package.relationships+xml"_s);
        byExtension(u"xml"_s, u"application/xml"_s);
        byExtension(u"png"_s, u"image/png"_s);
        byExtension(u"jpeg"_s, u"image/jpeg"_s);
        // A type for one named part, which wins over the general one for xml. The name starts with
        // a slash, as it is absolute within the package, unlike the zip entry's name.
        const auto part = [&](const QString& name, const QString& type) {
            xml.writeEmptyElement(u"Override"_s);
            xml.writeAttribute(u"PartName"_s, name);
            xml.writeAttribute(u"ContentType"_s, type);
        };
        const QString wordprocessing = u"application/vnd.openxmlformats-officedocument.wordprocessingml."_s;
        part(u"/word/document.xml"_s, wordprocessing + u"document.main+xml"_s);
        part(u"/word/styles.xml"_s, wordprocessing + u"styles+xml"_s);
        part(u"/word/settings.xml"_s, wordprocessing + u"settings+xml"_s);
        part(u"/docProps/core.xml"_s, u"application/vnd.openxmlformats-package.core-properties+xml"_s);
        part(u"/docProps/app.xml"_s, u"application/vnd.openxmlformats-officedocument.extended-properties+xml"_s);
        xml.writeEndElement();
    });
}

QByteArray packageRelationsPart()
{
    return xmlPart([](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"Relationships"_s);
        xml.writeDefaultNamespace(relationshipsNs);
        relation(xml, u"rId1"_s, officeRelations + u"officeDocument"_s, u"word/document.xml"_s);
        relation(xml, u"rId2"_s,
                 u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"_s,
                 u"docProps/core.xml"_s);
        relation(xml, u"rId3"_s, officeRelations + u"extended-properties"_s, u"docProps/app.xml"_s);
        xml.writeEndElement();
    });
}

// The picture ids come from the media store in the form rIdImg1, so they cannot collide with
// rIdStyles and rIdSettings. The list has to be complete by now: an id used in document.xml but
// absent here would leave its picture without a file.
QByteArray documentRelationsPart(const std::vector<MediaPart>& media)
{
    return xmlPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"Relationships"_s);
        xml.writeDefaultNamespace(relationshipsNs);
        relation(xml, u"rIdStyles"_s, officeRelations + u"styles"_s, u"styles.xml"_s);
        relation(xml, u"rIdSettings"_s, officeRelations + u"settings"_s, u"settings.xml"_s);
        for (const MediaPart& picture : media)
            relation(xml, picture.relationId, officeRelations + u"image"_s, u"media/"_s + picture.fileName);
        xml.writeEndElement();
    });
}

// Writes the document defaults first, then the default paragraph style and the default table
// style. Both styles carry w:default, so they apply to paragraphs and tables that name no style,
// as those of the report pages do.
QByteArray stylesPart(const QString& family, double sizePt)
{
    return xmlPart([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"w:styles"_s);
        xml.writeNamespace(wordNs, u"w"_s);
        xml.writeStartElement(u"w:docDefaults"_s);
        xml.writeStartElement(u"w:rPrDefault"_s);
        xml.writeStartElement(u"w:rPr"_s);
        xml.writeEmptyElement(u"w:rFonts"_s);
        // The same family goes into all four slots, so the default does not depend on the script
        // of the text.
        for (const QString& slot : {u"w:ascii"_s, u"w:hAnsi"_s, u"w:cs"_s, u"w:eastAsia"_s})
            xml.writeAttribute(slot, family);
        xml.writeEmptyElement(u"w:sz"_s);
        // Word counts font sizes in half-points: 10.5 pt is written as 21, and 8.3 pt gives 16.6,
        // rounded to 17.
        xml.writeAttribute(u"w:val"_s, QString::number(std::lround(sizePt * 2)));
        xml.writeEmptyElement(u"w:lang"_s);
        xml.writeAttribute(u"w:val"_s, u"cs-CZ"_s);
        xml.writeEndElement(); // rPr
        xml.writeEndElement(); // rPrDefault
        // Paragraphs take no space of their own: the page's geometry decides.
        xml.writeStartElement(u"w:pPrDefault"_s);
        xml.writeStartElement(u"w:pPr"_s);
        xml.writeEmptyElement(u"w:spacing"_s);
        xml.writeAttribute(u"w:before"_s, u"0"_s);
        xml.writeAttribute(u"w:after"_s, u"0"_s);
        // With the rule "auto" the value counts in 240ths of a line, so 240 is single spacing.
        xml.writeAttribute(u"w:line"_s, u"240"_s);
        xml.writeAttribute(u"w:lineRule"_s, u"auto"_s);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement(); // docDefaults

        xml.writeStartElement(u"w:style"_s);
        xml.writeAttribute(u"w:type"_s, u"paragraph"_s);
        xml.writeAttribute(u"w:default"_s, u"1"_s);
        xml.writeAttribute(u"w:styleId"_s, u"Normal"_s);
        xml.writeEmptyElement(u"w:name"_s);
        xml.writeAttribute(u"w:val"_s, u"Normal"_s);
        xml.writeEndElement();

        xml.writeStartElement(u"w:style"_s);
        xml.writeAttribute(u"w:type"_s, u"table"_s);
        xml.writeAttribute(u"w:default"_s, u"1"_s);
        xml.writeAttribute(u"w:styleId"_s, u"TableNormal"_s);
        xml.writeEmptyElement(u"w:name"_s);
        xml.writeAttribute(u"w:val"_s, u"Normal Table"_s);
        xml.writeStartElement(u"w:tblPr"_s);
        xml.writeStartElement(u"w:tblCellMar"_s);
        // Without cell margins the text area is as wide as the grid column. Each page table
        // repeats these zeros in its own properties.
        for (const QString& side : {u"w:top"_s, u"w:left"_s, u"w:bottom"_s, u"w:right"_s}) {
            xml.writeEmptyElement(side);
            xml.writeAttribute(u"w:w"_s, u"0"_s);
            xml.writeAttribute(u"w:type"_s, u"dxa"_s);
        }
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();

        xml.writeEndElement(); // styles
    });
}

QByteArray settingsPart()
{
    return xmlPart([](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"w:settings"_s);
        xml.writeNamespace(wordNs, u"w"_s);
        xml.writeEmptyElement(u"w:defaultTabStop"_s);
        // In twentieths of a point, so about 12.5 mm. The w:tab elements in the text runs advance
        // to these stops.
        xml.writeAttribute(u"w:val"_s, u"709"_s);
        xml.writeEmptyElement(u"w:compat"_s);
        xml.writeEndElement();
    });
}

// The properties come from the report's information, and each one that is unset is left out. The
// four prefixes are declared on the root; xsi is there for the type attribute of the creation
// date.
QByteArray corePropertiesPart(const page::ReportInfo& info)
{
    return xmlPart([&](QXmlStreamWriter& xml) {
        const QString dc = u"http://purl.org/dc/elements/1.1/"_s;
        const QString terms = u"http://purl.org/dc/terms/"_s;
        const QString xsi = u"http://www.w3.org/2001/XMLSchema-instance"_s;
        xml.writeStartElement(u"cp:coreProperties"_s);
        xml.writeNamespace(u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties"_s, u"cp"_s);
        xml.writeNamespace(dc, u"dc"_s);
        xml.writeNamespace(terms, u"dcterms"_s);
        xml.writeNamespace(xsi, u"xsi"_s);
        // An empty value writes no element at all, so the document shows no blank property.
        const auto text = [&](const QString& name, const QString& value) {
            if (!value.isEmpty())
                xml.writeTextElement(name, value);
        };
        text(u"dc:title"_s, info.title);
        text(u"dc:subject"_s, info.subject);
        text(u"dc:creator"_s, info.author);
        text(u"dc:description"_s, info.description);
        if (info.created.isValid()) {
            xml.writeStartElement(u"dcterms:created"_s);
            xml.writeAttribute(u"xsi:type"_s, u"dcterms:W3CDTF"_s);
            // Converted to UTC so that the text ends in Z and needs no offset: 14:30 at one hour
            // ahead of UTC is written as 13:30:00Z.
            xml.writeCharacters(info.created.toUTC().toString(Qt::ISODate));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

QByteArray appPropertiesPart()
{
    return xmlPart([](QXmlStreamWriter& xml) {
        xml.writeStartElement(u"Properties"_s);
        xml.writeDefaultNamespace(u"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"_s);
        xml.writeTextElement(u"Application"_s, u"Sestava"_s);
        xml.writeEndElement();
    });
}

} // namespace sestava::exporting::docx
