#pragma once
// A host data set backed by a Qt item model (a table model, or a query model
// bound by the host): columns are the fields, named by the horizontal header.
// The model stays the host's; if it is destroyed, opening reports it.
// Opening fetches every row a lazy model holds back (a QSqlQueryModel
// offers only its first 256 rows until asked for more).
// Read it in the model's own thread.

#include "data/data_source.h"

#include <QAbstractItemModel>
#include <QPointer>

namespace sestava::data {

class ItemModelDataSource final : public DataSource {
public:
    ItemModelDataSource(QString name, QAbstractItemModel* model, int role = Qt::DisplayRole);

    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_fields; }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    void close() override { m_row = -1; }
    bool first() override;
    bool next() override;
    QVariant value(int field) const override;
    int rowCount() const override { return m_model ? m_model->rowCount() : -1; }

private:
    void fetchAll();

    QString m_name;
    QPointer<QAbstractItemModel> m_model;
    int m_role;
    QStringList m_fields;
    int m_row = -1;
};

} // namespace sestava::data
