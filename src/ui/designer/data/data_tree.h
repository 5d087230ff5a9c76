#pragma once
// The template's data as a tree: connections, data sets with the fields
// known so far, variables and the functions expressions may call. A field
// is dragged from here onto a band (see field_drop.h); a data set is opened
// in the query editor by a double click; its fields are learnt by reading
// it ("Zjistit pole").

#include <QTreeWidget>

namespace sestava {
class DataSetItem;
namespace data {
class PasswordProvider;
}
} // namespace sestava

namespace sestava::designer {

class DesignerDocument;
class FieldCatalog;
class PreviewRunner;

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    DataTree(DesignerDocument& document, FieldCatalog& fields, QWidget* parent = nullptr);

    // Where a password comes from when learning fields needs a connection (not owned).
    void setPasswordProvider(data::PasswordProvider* passwords) { m_passwords = passwords; }
    // Reads data set `dataSet` on a worker thread to learn its fields (they
    // then appear under it); false when a read is still running.
    bool learnFields(const QString& dataSet);
    // Why the last learning failed; empty when it did not.
    QString lastFault() const { return m_fault; }
    bool isBusy() const;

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
    PreviewRunner* m_runner;
    data::PasswordProvider* m_passwords = nullptr;
    QString m_fault;
};

} // namespace sestava::designer
