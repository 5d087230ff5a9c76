#pragma once
// The data components a program places on its window: data sets it offers
// to templates by name, and the permission for templates to open database
// connections of their own. Each takes effect for as long as it lives.

#include "data/memory_table.h"
#include "fill/report_filler.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace sestava::rep {

// Base of the data sets a program offers to templates under UserName (a
// template names it in a hostData data set).
class TrepHostDataSet : public QObject {
    Q_OBJECT
public:
    explicit TrepHostDataSet(QObject* owner);
    ~TrepHostDataSet() override;

    QString UserName;

    // The rows as they are now. Called on the UI thread, where the host's
    // models live, when a preparation starts; the fill reads the copy.
    virtual data::MemoryTable takeRows() = 0;

    // Every host data set alive, in creation order.
    static std::vector<TrepHostDataSet*> registered();
};

// A data set the program fills through no events: templates see it with no
// fields and no rows.
class TrepUserDataSet : public TrepHostDataSet {
    Q_OBJECT
public:
    explicit TrepUserDataSet(QObject* owner);
    data::MemoryTable takeRows() override;
};

// A data set read from a Qt item model the program binds (a table model or
// a query model); empty while none is bound. Columns are the fields, named
// by the horizontal header.
class TrepDBDataset : public TrepHostDataSet {
    Q_OBJECT
public:
    explicit TrepDBDataset(QObject* owner);

    // A bound query model is cleared once the report has taken its rows,
    // which ends its query.
    bool CloseDataSource = false;
    // Fractional numbers come as currency amounts: rounded to four decimals.
    bool BCDToCurrency = false;

    // The model stays the program's; when it is destroyed the data set is empty.
    void setModel(QAbstractItemModel* model) { m_model = model; }
    QAbstractItemModel* model() const { return m_model; }

    data::MemoryTable takeRows() override;

private:
    QPointer<QAbstractItemModel> m_model;
};

// While one of these lives, templates may hold database connections, tables
// and queries of their own; without it a template that connects fails.
class TrepSQLComponents : public QObject {
    Q_OBJECT
public:
    explicit TrepSQLComponents(QObject* owner);
    ~TrepSQLComponents() override;

    static bool present();
};

// Gives a fill what the data components alive now provide: their data sets
// (rows taken now, on the UI thread) and whether templates may connect.
void applyDataComponents(FillOptions& options);

} // namespace sestava::rep
