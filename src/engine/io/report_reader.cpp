/*
 * Builds report items from a parsed XML tree by recursive descent. For each element the attributes
 * are set first, then the children are read, each as a property value, a new item or an unknown
 * element to skip. Text becomes a value through decodeValue and is written through Qt's property
 * system. Faults become diagnostics at the element's position and reading goes on: unknown parts
 * are warnings, while wrong values and misplaced items are errors.
 */
#include "io/report_reader.h"

#include "io/item_description.h"
#include "io/property_codec.h"
#include "model/data_items.h"
#include "model/kind_registry.h"
#include "model/report.h"

namespace sestava::io {

namespace {

// Serves for one template, since m_dictionaryRead is not reset between calls to readRoot.
class TreeReader {
public:
    TreeReader(const KindRegistry& kinds, Diagnostics& diagnostics) : m_kinds(kinds), m_out(diagnostics) {}

    void readRoot(Report& report, const XmlElement& root)
    {
        readAttributes(report, root, /*isRoot*/ true);
        readChildren(report, root);
    }

private:
    void add(Severity severity, const XmlElement& at, const QString& object, const QString& message)
    {
        Diagnostic d;
        d.severity = severity;
        d.kind = FaultKind::Template;
        d.message = message;
        d.object = object;
        d.line = at.line;
        d.column = at.column;
        m_out.add(std::move(d));
    }

    void readAttributes(ReportItem& item, const XmlElement& element, bool isRoot)
    {
        // Stored for later checks on the built report: checkNames takes the line and column of its
        // errors from here.
        item.setSourcePosition({element.line, element.column});
        // The name first, so that faults of the other attributes can name the item.
        if (const QString* name = element.attribute(QStringLiteral("name")))
            item.setName(*name);
        const QMetaObject& meta = *item.metaObject();
        for (const auto& [attribute, text] : element.attributes) {
            // The name is already set, and the root's version was handled by the loader. On other
            // elements "version" is looked up like an ordinary attribute.
            if (attribute == u"name" || (isRoot && attribute == u"version"))
                continue;
            const QMetaProperty property = propertyForAttribute(meta, attribute);
            if (!property.isValid()) {
                add(Severity::Warning, element, item.name(),
                    QStringLiteral("Neznámý atribut „%1“ prvku <%2> byl vynechán. Opravte nebo odstraňte jej.")
                        .arg(attribute, element.name));
                continue;
            }
            setValue(item, property, text, element,
                     QStringLiteral("atributu „%1“ prvku <%2>").arg(attribute, element.name));
        }
    }

    void setValue(ReportItem& item, const QMetaProperty& property, const QString& text,
                  const XmlElement& at, const QString& where)
    {
        QString expected;
        const std::optional<QVariant> value = decodeValue(property, text, &expected);
        // A value that cannot be decoded is not written, so the property keeps what it had, for a
        // new item its default.
        if (!value) {
            add(Severity::Error, at, item.name(),
                QStringLiteral("Chybná hodnota „%1“ %2: očekává se %3.").arg(text, where, expected));
            return;
        }
        // The text was well formed, but the property system refused the value, hence a message of
        // its own.
        if (!property.write(&item, *value))
            add(Severity::Error, at, item.name(),
                QStringLiteral("Hodnotu „%1“ %2 nelze nastavit.").arg(text, where));
    }

    void readChildren(ReportItem& item, const XmlElement& element)
    {
        // Indentation between child elements arrives as text as well, so blank text must pass
        // without a warning.
        if (!element.text.trimmed().isEmpty())
            add(Severity::Warning, element, item.name(),
                QStringLiteral("Text uvnitř prvku <%1> nemá význam a byl vynechán.").arg(element.name));

        const QMetaObject& meta = *item.metaObject();
        for (const XmlElement& child : element.children) {
            // Properties are tried before kinds, so an element name that fits both is read as a
            // property of this item.
            const QMetaProperty property = propertyForElement(meta, child.name);
            if (property.isValid())
                readPropertyElement(item, property, child);
            else if (const ItemKind* kind = m_kinds.find(child.name))
                readChildItem(item, *kind, child);
            else
                add(Severity::Warning, child, item.name(),
                    QStringLiteral("Neznámý prvek <%1> v %2 byl vynechán. Opravte nebo odstraňte jej.")
                        .arg(child.name, describeItem(item)));
        }
    }

    void readPropertyElement(ReportItem& item, const QMetaProperty& property, const XmlElement& element)
    {
        if (!element.attributes.empty() || !element.children.empty())
            add(Severity::Warning, element, item.name(),
                QStringLiteral("Prvek <%1> obsahuje jen text; jeho atributy a vnořené prvky byly vynechány.")
                    .arg(element.name));
        // The text is still used after the warning above; just the attributes and nested elements
        // are dropped.
        setValue(item, property, element.text, element, QStringLiteral("prvku <%1>").arg(element.name));
    }

    void readChildItem(ReportItem& parent, const ItemKind& kind, const XmlElement& element)
    {
        // The report's data dictionary exists from the start; <data> fills it.
        auto* report = qobject_cast<Report*>(&parent);
        // Filling the existing dictionary avoids creating a second one beside it. The special case
        // holds directly under the report; elsewhere the element takes the ordinary path and
        // acceptsChild decides.
        if (report && kind.meta == &DataDictionary::staticMetaObject) {
            // A second element is dropped with its contents, so it cannot mix its values into the
            // dictionary already read.
            if (m_dictionaryRead) {
                add(Severity::Error, element, QString(),
                    QStringLiteral("Prvek <%1> smí být v šabloně jen jednou; další výskyt byl vynechán.")
                        .arg(element.name));
                return;
            }
            m_dictionaryRead = true;
            readAttributes(*report->data(), element, false);
            readChildren(*report->data(), element);
            return;
        }

        // Created without a parent, so until setParent this function owns the item and has to
        // delete it when it is refused.
        ReportItem* child = kind.create(nullptr);
        // The attributes are read before the item is accepted, so a refusal can name it. Faults in
        // the attributes of a refused item are therefore reported too.
        readAttributes(*child, element, false);
        if (!parent.acceptsChild(*child)) {
            add(Severity::Error, element, child->name(),
                QStringLiteral("Prvek %1 nemůže být uvnitř %2; byl vynechán i s obsahem. Přesuňte jej na správné místo.")
                    .arg(describeItem(*child), describeItem(parent)));
            delete child;
            return;
        }
        // From here the parent owns the item. Qt appends it to the parent's children, which keeps
        // the order of the file.
        child->setParent(&parent);
        readChildren(*child, element);
    }

    const KindRegistry& m_kinds;
    Diagnostics& m_out;
    bool m_dictionaryRead = false;
};

} // namespace

void readReportTree(Report& into, const XmlElement& root, const KindRegistry& kinds, Diagnostics& diagnostics)
{
    TreeReader(kinds, diagnostics).readRoot(into, root);
}

} // namespace sestava::io
