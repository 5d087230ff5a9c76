/*
 * Fills a two-column table from the document's selection and sends finished edits back to the
 * document. A change of selection or structure runs rebuild, which replaces rows and editors; a
 * changed item runs refreshValues, which keeps the editors and renews their values. A committed
 * value reaches apply, which checks a new name, sets the property and, on refusal, shows the
 * reason and restores the editor. m_rows and m_editors run in parallel: index i in both is table
 * row i.
 */
#include "designer/inspector/property_inspector.h"

#include "designer/document/designer_document.h"
#include "designer/inspector/enum_names.h"
#include "designer/inspector/property_kind.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sestava::designer {

namespace {

QString shownName(const QMetaProperty& property)
{
    // The item's name is QObject's objectName; the file calls it "name".
    return qstrcmp(property.name(), "objectName") == 0 ? QStringLiteral("name")
                                                       : QString::fromLatin1(property.name());
}

// Scripts and data bands find items by name: a name must be given and not
// taken. Empty when `name` may be given to `item`.
QString nameFault(const Report& report, const ReportItem& item, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Položka musí mít název; napište ho.");
    // The item itself is skipped, so entering its present name again is accepted. The comparison
    // is exact: "Text1" and "text1" count as two names.
    for (const ReportItem* other : report.findChildren<ReportItem*>())
        if (other != &item && other->name() == name)
            return QStringLiteral("Název „%1“ už má jiná položka sestavy (%2); zvolte jiný.")
                .arg(name, kindCaption(*other));
    return {};
}

} // namespace

PropertyInspector::PropertyInspector(DesignerDocument& document, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_heading(new QLabel(this)),
      m_error(new QLabel(this)),
      m_table(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_heading);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_error);
    // The heading contains item names; as plain text, a name such as "<b>" is shown literally and
    // not read as markup.
    m_heading->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    m_error->hide();
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Vlastnost"), QStringLiteral("Hodnota")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);

    connect(&m_document, &DesignerDocument::selectionChanged, this, &PropertyInspector::rebuild);
    connect(&m_document, &DesignerDocument::structureChanged, this, &PropertyInspector::rebuild);
    connect(&m_document, &DesignerDocument::itemChanged, this, &PropertyInspector::refreshValues);
    rebuild();
}

PropertyInspector::~PropertyInspector()
{
    // The editors are child widgets, destroyed by the base class after this class's members are
    // gone. Without the disconnect, an editor that commits while being torn down would call apply
    // on destroyed rows.
    for (ValueEditor* editor : m_editors)
        disconnect(editor, nullptr, this, nullptr);
}

void PropertyInspector::setFieldsOf(std::function<QStringList(const QString&)> fieldsOf)
{
    m_fieldsOf = std::move(fieldsOf);
    // Existing editors were created with a copy of the old function in their context, so they have
    // to be created anew to use the new one.
    rebuild();
}

QList<ReportItem*> PropertyInspector::items() const
{
    // QPointer turns null when its item is destroyed, so the list may be shorter than the
    // selection was, or empty. Callers that need a first item must check.
    QList<ReportItem*> out;
    for (const QPointer<ReportItem>& item : m_items)
        if (item)
            out << item.data();
    return out;
}

QString PropertyInspector::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

// The pointer is good until the next rebuild, which replaces the editors.
ValueEditor* PropertyInspector::editor(const QByteArray& name) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (name == m_rows[i].property.name())
            return m_editors[i];
    return nullptr;
}

void PropertyInspector::rebuild()
{
    QList<ReportItem*> selected = m_document.selection();
    // An item taken out of the report stays alive on the undo stack; it is not shown.
    selected.removeIf([this](ReportItem* item) {
        for (QObject* up = item; up; up = up->parent())
            if (up == &m_document.report())
                return false;
        return true;
    });
    // From here on the list has at least one item, which the calls of front() below rely on.
    if (selected.isEmpty())
        selected << &m_document.report();
    m_items.clear();
    for (ReportItem* item : selected)
        m_items << item;

    m_heading->setText(selected.size() == 1
                           ? QStringLiteral("%1 (%2)").arg(selected.front()->name(), kindCaption(*selected.front()))
                           : QStringLiteral("Vybráno položek: %1").arg(selected.size()));
    m_error->hide();
    m_rows = propertyRows(selected);
    m_editors.clear();
    m_table->clearContents();
    m_table->setRowCount(int(m_rows.size()));
    // With one item the context names the place, as in "Text1.visibleIf"; with several there is no
    // single place and it stays empty.
    const QString where = selected.size() == 1 ? selected.front()->name() : QString();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PropertyRow& row = m_rows[i];
        auto* caption = new QTableWidgetItem(shownName(row.property));
        caption->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(int(i), 0, caption);
        EditorContext context{&m_document.report(), where.isEmpty() ? QString() : where + u'.' + QString::fromLatin1(row.property.name()),
                              m_fieldsOf};
        ValueEditor* editor =
            createValueEditor(editorKind(*selected.front()->metaObject(), row.property), row.property, context, m_table);
        // The value is set before the signal is connected, so filling the editor cannot come back
        // as an edit through apply.
        editor->setValue(row.value, row.mixed);
        // The lambda keeps its own copy of the name, since m_rows is replaced by the next rebuild.
        const QByteArray name = row.property.name();
        connect(editor, &ValueEditor::committed, this, [this, name](const QVariant& value) { apply(name, value); });
        m_table->setCellWidget(int(i), 1, editor);
        m_editors.push_back(editor);
    }
    m_table->resizeRowsToContents();
}

void PropertyInspector::refreshValues(ReportItem* changed)
{
    const QList<ReportItem*> shown = items();
    if (!shown.contains(changed))
        return;
    if (shown.size() == 1)
        m_heading->setText(QStringLiteral("%1 (%2)").arg(changed->name(), kindCaption(*changed)));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The old state is kept for comparison, so that an editor is set again only if its value
        // or mixed flag changed. Setting them all would overwrite text still being typed in
        // another row.
        const QVariant before = m_rows[i].value;
        const bool wasMixed = m_rows[i].mixed;
        refreshRow(m_rows[i], shown);
        if (m_rows[i].value != before || m_rows[i].mixed != wasMixed)
            m_editors[i]->setValue(m_rows[i].value, m_rows[i].mixed);
    }
    m_table->resizeRowsToContents();
}

void PropertyInspector::apply(const QByteArray& property, const QVariant& value)
{
    const QList<ReportItem*> shown = items();
    if (shown.isEmpty())
        return;
    bool ok = false;
    QString fault;
    // propertyRows leaves objectName out for several items, so the first item here is the one
    // being renamed.
    if (property == "objectName")
        fault = nameFault(m_document.report(), *shown.front(), value.toString());
    if (!fault.isEmpty()) {
        ok = false;
    } else if (shown.size() == 1) {
        ok = m_document.setProperty(shown.front(), property.constData(), value);
    } else {
        // Several items go to the document as one list of changes in a single call, under one
        // caption, so that the edit is one undo step and not one per item.
        std::vector<PropertyChange> changes;
        for (ReportItem* item : shown)
            changes.push_back({item, property, value});
        ok = m_document.setProperties(changes, QStringLiteral("Změna vlastnosti %1").arg(QString::fromLatin1(property)));
    }
    // A fault found here takes precedence over lastError, because in that case the document was
    // not asked and its last error would belong to some earlier call.
    m_error->setText(ok ? QString() : fault.isEmpty() ? m_document.lastError() : fault);
    m_error->setVisible(!ok);
    if (ok)
        return;
    // The editor shows what was refused; put the item's value back.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (property == m_rows[i].property.name()) {
            refreshRow(m_rows[i], shown);
            m_editors[i]->setValue(m_rows[i].value, m_rows[i].mixed);
        }
}

} // namespace sestava::designer
