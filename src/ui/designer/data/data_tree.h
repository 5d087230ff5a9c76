#pragma once
// The template's data as a tree: connections, data sets with the fields
// known so far, variables and the functions expressions may call. A field
// is dragged from here onto a band (see field_drop.h); a data set is opened
// in the query editor by a double click.

#include <QTreeWidget>

namespace sestava {
class DataSetItem;
}

namespace sestava::designer {

class DesignerDocument;
class FieldCatalog;

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    DataTree(DesignerDocument& document, FieldCatalog& fields, QWidget* parent = nullptr);

    // The item of field `field` of `dataSet`; nullptr when not listed.
    QTreeWidgetItem* fieldItem(const QString& dataSet, const QString& field) const;

    // What dragging `item` carries: a field's reference, or nullptr for anything else.
    QMimeData* dragData(QTreeWidgetItem* item) const { return mimeData({item}); }

signals:
    void editDataSet(sestava::DataSetItem* dataSet);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    void rebuild();

    DesignerDocument& m_document;
    FieldCatalog& m_fields;
};

} // namespace sestava::designer
