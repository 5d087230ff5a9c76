/*
 * Keeps track of the data components that are alive and turns them into fill options. Host data
 * sets add themselves to a list when constructed and leave it when destroyed; the SQL components
 * are only counted. When a preparation starts, applyDataComponents copies the rows of each listed
 * data set into a table and registers a factory that makes independent sources over that table.
 */
#include "rep/rep_data_components.h"

#include "data/item_model_data_source.h"
#include "data/user_data_source.h"

#include <QSqlQueryModel>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

// The components live on the UI thread only, so plain bookkeeping serves.
std::vector<TrepHostDataSet*>& hostDataSets()
{
    // Holds plain pointers without owning them; the destructor of each data set takes its entry
    // out.
    static std::vector<TrepHostDataSet*> dataSets;
    return dataSets;
}

int sqlComponentsAlive = 0;

// A cursor of its own over rows shared by every fill of one preparation.
std::unique_ptr<data::DataSource> tableSource(const QString& name, std::shared_ptr<const data::MemoryTable> table)
{
    // The position lives on the heap because all the functions below share it, and it must last as
    // long as they do.
    auto row = std::make_shared<std::size_t>(0);
    data::UserDataFunctions functions;
    functions.first = [table, row] {
        *row = 0;
        return !table->rows.empty();
    };
    functions.next = [table, row] {
        // The position stops one past the last row: with 3 rows it goes 0, 1, 2, 3 and stays
        // there, where value gives an empty QVariant.
        if (*row < table->rows.size())
            ++*row;
        return *row < table->rows.size();
    };
    functions.value = [table, row](int field) {
        return *row < table->rows.size() ? table->rows[*row][std::size_t(field)] : QVariant();
    };
    functions.rowCount = [table] { return int(table->rows.size()); };
    return std::make_unique<data::UserDataSource>(name, table->fields, std::move(functions));
}

QVariant asCurrency(const QVariant& value)
{
    // Whole numbers, text and nulls pass through unchanged.
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return value;
    // 12.34567 is scaled to 123456.7, rounded to 123457 and comes back as 12.3457.
    return std::round(value.toDouble() * 10000.0) / 10000.0;
}

} // namespace

TrepHostDataSet::TrepHostDataSet(QObject* owner) : QObject(owner)
{
    hostDataSets().push_back(this);
}

TrepHostDataSet::~TrepHostDataSet()
{
    auto& dataSets = hostDataSets();
    dataSets.erase(std::remove(dataSets.begin(), dataSets.end(), this), dataSets.end());
}

std::vector<TrepHostDataSet*> TrepHostDataSet::registered()
{
    // Returns a copy, so the caller's list does not change as data sets come and go.
    return hostDataSets();
}

TrepUserDataSet::TrepUserDataSet(QObject* owner) : TrepHostDataSet(owner)
{
    UserName = u"repUserDataSet1"_s;
}

data::MemoryTable TrepUserDataSet::takeRows()
{
    return {};
}

TrepDBDataset::TrepDBDataset(QObject* owner) : TrepHostDataSet(owner)
{
    UserName = u"repDBDataset1"_s;
}

data::MemoryTable TrepDBDataset::takeRows()
{
    data::MemoryTable table;
    if (!m_model)
        return table;
    // A query model hands out its rows in batches; the report needs them all.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());

    data::ItemModelDataSource source(UserName, m_model);
    Diagnostics unused; // opening only fails for a destroyed model, checked above
    source.open({}, unused);
    table.fields = source.fieldNames();
    for (bool more = source.first(); more; more = source.next()) {
        std::vector<QVariant> row;
        row.reserve(std::size_t(table.fields.size()));
        for (int field = 0; field < table.fields.size(); ++field)
            row.push_back(BCDToCurrency ? asCurrency(source.value(field)) : source.value(field));
        table.rows.push_back(std::move(row));
    }
    // Must come after the copying, since clearing drops the model's rows. Models other than query
    // models are left alone.
    if (CloseDataSource)
        if (auto* query = qobject_cast<QSqlQueryModel*>(m_model.data()))
            query->clear();
    return table;
}

TrepSQLComponents::TrepSQLComponents(QObject* owner) : QObject(owner)
{
    // A count, not a flag: when one of two components is destroyed, connections stay allowed.
    ++sqlComponentsAlive;
}

TrepSQLComponents::~TrepSQLComponents()
{
    --sqlComponentsAlive;
}

bool TrepSQLComponents::present()
{
    return sqlComponentsAlive > 0;
}

void applyDataComponents(FillOptions& options)
{
    for (TrepHostDataSet* dataSet : hostDataSets()) {
        auto table = std::make_shared<const data::MemoryTable>(dataSet->takeRows());
        // The name and the shared table are captured by value, so a source can be made after the
        // component is renamed or destroyed. Each call gives a source with its own position over
        // the same rows.
        options.hostDataSets.emplace_back(dataSet->UserName,
                                          [name = dataSet->UserName, table] { return tableSource(name, table); });
    }
    options.allowConnections = TrepSQLComponents::present();
}

} // namespace sestava::rep
