#pragma once
// The fields of the template's data sets as far as the designer has learnt
// them (by asking a data set, or by running its query in the editor); the
// data tree lists them and the expression picker offers them.

#include <QHash>
#include <QObject>
#include <QStringList>

namespace sestava::designer {

class FieldCatalog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QStringList fields(const QString& dataSet) const { return m_fields.value(dataSet); }
    void setFields(const QString& dataSet, const QStringList& fields);

signals:
    void changed(const QString& dataSet);

private:
    QHash<QString, QStringList> m_fields;
};

} // namespace sestava::designer
