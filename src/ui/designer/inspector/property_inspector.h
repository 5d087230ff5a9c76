#pragma once
// The property inspector: the stored properties of the selected items (the
// report itself when nothing is selected), each with an editor for its
// type. Every finished edit is one undoable step of the document, applied
// to all selected items at once.

#include "designer/inspector/property_rows.h"
#include "designer/inspector/value_editor.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QTableWidget;

namespace sestava::designer {

class DesignerDocument;

class PropertyInspector : public QWidget {
    Q_OBJECT
public:
    explicit PropertyInspector(DesignerDocument& document, QWidget* parent = nullptr);
    ~PropertyInspector() override;

    // The fields of data sets as the data tree knows them, for the expression picker.
    void setFieldsOf(std::function<QStringList(const QString& dataSet)> fieldsOf);

    // The editor of property `name` in the current list; nullptr if not listed.
    ValueEditor* editor(const QByteArray& name) const;
    // Why the last edit was refused; empty after one that was made.
    QString errorText() const;
    // The items shown.
    QList<ReportItem*> items() const;

private:
    void rebuild();
    void refreshValues(ReportItem* changed);
    void apply(const QByteArray& property, const QVariant& value);

    DesignerDocument& m_document;
    QLabel* m_heading;
    QLabel* m_error;
    QTableWidget* m_table;
    QList<QPointer<ReportItem>> m_items;
    std::vector<PropertyRow> m_rows;
    std::vector<ValueEditor*> m_editors;
    std::function<QStringList(const QString&)> m_fieldsOf;
};

} // namespace sestava::designer
