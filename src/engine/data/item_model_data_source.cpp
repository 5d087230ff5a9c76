/*
 * Reads a Qt item model in place through a row cursor; only the header texts are copied. open()
 * has to come first, as it fetches the remaining rows and fills m_fields. m_model turns null when
 * the model is destroyed, so the cursor methods test it again.
 */
#include "data/item_model_data_source.h"

namespace sestava::data {

ItemModelDataSource::ItemModelDataSource(QString name, QAbstractItemModel* model, int role)
    : m_name(std::move(name))
    , m_model(model)
    , m_role(role)
{
}

bool ItemModelDataSource::open(const ParameterValues&, Diagnostics& diagnostics)
{
    m_row = -1;
    if (!m_model) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Model, přes který program nabízí tuto datovou sadu, už neexistuje. Spusťte sestavu "
                                         "znovu z programu."),
                          m_name);
        return false;
    }
    fetchAll();
    m_fields.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString header = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        // A column without a header text is numbered from 1, so column 0 becomes "Pole1".
        m_fields.append(header.isEmpty() ? QStringLiteral("Pole%1").arg(column + 1) : header);
    }
    return true;
}

void ItemModelDataSource::fetchAll()
{
    // A model that says it has more but brings no rows would loop for ever.
    int rows = m_model->rowCount();
    while (m_model->canFetchMore(QModelIndex())) {
        m_model->fetchMore(QModelIndex());
        const int fetched = m_model->rowCount();
        if (fetched == rows)
            break;
        rows = fetched;
    }
}

bool ItemModelDataSource::first()
{
    m_row = 0;
    return m_model && m_row < m_model->rowCount();
}

bool ItemModelDataSource::next()
{
    if (!m_model || m_row >= m_model->rowCount())
        return false;
    ++m_row;
    return m_row < m_model->rowCount();
}

QVariant ItemModelDataSource::value(int field) const
{
    if (!m_model)
        return {};
    const QModelIndex index = m_model->index(m_row, field);
    // An invalid index, which Qt's table models give for row -1 before first(), reads as NULL.
    return index.isValid() ? m_model->data(index, m_role) : QVariant();
}

} // namespace sestava::data
