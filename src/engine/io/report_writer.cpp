/*
 * Turns a report into template XML and stores it, plain or encrypted. TemplateWriter recurses
 * through the items, compares each stored property with that of a fresh item of the same kind and
 * leaves out equal values. Within an element come the attributes, then the properties stored as
 * elements, then the child items. The whole text is built in memory before the file is opened, so
 * encryption and saving work on finished bytes.
 */
#include "io/report_writer.h"

#include "io/migrations.h"
#include "io/property_codec.h"
#include "io/template_cipher.h"
#include "model/data_items.h"
#include "model/item_properties.h"
#include "model/report.h"
#include "objects/template_kinds.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>
#include <memory>

namespace sestava::io {

namespace {

// Every report has a data dictionary; it is written only when it holds something.
bool isEmptyDictionary(const ReportItem& item)
{
    return qobject_cast<const DataDictionary*>(&item) && item.children().isEmpty() && item.name().isEmpty();
}

// Long texts (scripts, SQL) stay readable: a text holding markup characters
// is written as CDATA instead of with entities. Carriage returns, which XML
// readers would turn into line feeds, are written as character references.
void writeTextElement(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    xml.writeStartElement(element);
    // Splitting at carriage returns comes first because a character reference has no effect inside
    // CDATA. The text "a\r\nb" gives the pieces "a" and "\nb", with the reference written between
    // them. Empty text gives one empty piece and so an empty element.
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        const QString& piece = pieces[i];
        const bool markup = std::any_of(piece.begin(), piece.end(), [](QChar c) {
            // The quote counts as markup because writeCharacters would turn it into an entity.
            return c == u'<' || c == u'>' || c == u'&' || c == u'"';
        });
        if (markup)
            xml.writeCDATA(piece);
        else if (!piece.isEmpty())
            xml.writeCharacters(piece);
    }
    xml.writeEndElement();
}

class TemplateWriter {
public:
    explicit TemplateWriter(QXmlStreamWriter& xml) : m_xml(xml) {}

    void writeRoot(const Report& report)
    {
        // The root is compared with a default report made here, not with an item from the
        // registry.
        const Report fresh;
        m_xml.writeStartElement(report.elementName());
        m_xml.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
        writeContents(report, &fresh);
        m_xml.writeEndElement();
    }

private:
    // A new item of the same kind, whose values are the defaults left out.
    // Kinds the registry does not know are written in full.
    const ReportItem* freshOf(const ReportItem& item)
    {
        const QMetaObject* meta = item.metaObject();
        // One fresh item per kind is kept, keyed by its meta-object, so a report with many items
        // of a kind creates just one. A null is stored for an unknown kind, which saves asking the
        // registry again.
        auto it = m_fresh.find(meta);
        if (it == m_fresh.end()) {
            std::unique_ptr<ReportItem> fresh;
            if (const ItemKind* kind = templateKinds().find(*meta))
                fresh.reset(kind->create(nullptr));
            it = m_fresh.emplace(meta, std::move(fresh)).first;
        }
        // The map keeps ownership; the pointer is good as long as this writer lives.
        return it->second.get();
    }

    void writeItem(const ReportItem& item)
    {
        m_xml.writeStartElement(item.elementName());
        writeContents(item, freshOf(item));
        m_xml.writeEndElement();
    }

    void writeContents(const ReportItem& item, const ReportItem* fresh)
    {
        const QMetaObject& meta = *item.metaObject();
        const std::vector<QMetaProperty> properties = storedProperties(meta);
        // Properties stored as elements must wait: once a child element is written, the start tag
        // is closed and takes no more attributes.
        std::vector<std::pair<QString, QString>> elements;
        for (const QMetaProperty& p : properties) {
            const QVariant value = p.read(&item);
            // Without a fresh item nothing is left out. Properties marked as always written pass
            // even when they equal the default.
            if (fresh && value == p.read(fresh) && !isAlwaysWritten(meta, p))
                continue;
            const QString element = propertyElement(meta, p);
            if (element.isEmpty())
                m_xml.writeAttribute(attributeName(p), encodeValue(p, value));
            else
                elements.emplace_back(element, encodeValue(p, value));
        }
        for (const auto& [element, text] : elements)
            writeTextElement(m_xml, element, text);
        for (const ReportItem* child : item.childItems<ReportItem>())
            if (!isEmptyDictionary(*child))
                writeItem(*child);
    }

    QXmlStreamWriter& m_xml;
    std::map<const QMetaObject*, std::unique_ptr<ReportItem>> m_fresh;
};

} // namespace

QByteArray serializeReport(const Report& report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The indentation this adds between elements comes back as blank text, which the reader
    // ignores.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    TemplateWriter(xml).writeRoot(report);
    xml.writeEndDocument();
    return out;
}

bool writeTemplateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // The order matters: a failed open or a short write skips commit(). QSaveFile writes to a
    // temporary file and replaces the target in commit(), so until then the old file stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Šablonu nelze uložit do „%1“: %2. Zkontrolujte cestu, volné místo a práva k zápisu.")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool saveReport(const Report& report, const QString& path, QString* error)
{
    return writeTemplateFile(path, serializeReport(report), error);
}

bool saveReportEncrypted(const Report& report, const QString& path, const QString& password, QString* error)
{
    // Encryption comes before any access to the file, so when it fails nothing at `path` is
    // touched.
    const std::optional<QByteArray> sealed = encryptTemplate(serializeReport(report), password, error);
    return sealed && writeTemplateFile(path, *sealed, error);
}

} // namespace sestava::io
