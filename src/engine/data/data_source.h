#pragma once
// An opened data set: a forward cursor over rows with fields by index.
// The fill reads fields by index on its hot path (looked up once by name).
// Values keep the type the source gives: integers, doubles (exact decimals
// arrive as double), text, dates where the driver has a date type (SQLite
// has none: its ISO dates stay text, formatted by the fill when asked), and
// NULL as a null QVariant. CSV fields are text.

#include "model/diagnostics.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>

namespace sestava::data {

// Values of a data set's named query parameters, by name without the colon
// (the SQL's ":customer" takes the value of "customer").
using ParameterValues = std::map<QString, QVariant>;

class DataSource {
public:
    virtual ~DataSource() = default;

    virtual QString name() const = 0;
    // Valid after open(); empty before.
    virtual const QStringList& fieldNames() const = 0;
    // The fields as far as they can be known before any row is read: where
    // the data set can tell them without running (a table's columns, the
    // result columns of an SQLite query, a file's header), else those of the
    // last open(). Empty when they cannot be known yet; what fails here is
    // reported by open().
    virtual QStringList describeFields() { return fieldNames(); }
    int fieldIndex(const QString& field) const; // -1 when absent (exact, then case-insensitive)

    // (Re)runs the data set with these parameter values and moves before the
    // first row. False with a diagnostic naming the data set on failure.
    virtual bool open(const ParameterValues& parameters, Diagnostics& diagnostics) = 0;
    virtual void close() = 0;

    // Cursor: first() then next() until they return false.
    virtual bool first() = 0;
    virtual bool next() = 0;
    virtual QVariant value(int field) const = 0;
    // Rows in the data set, or -1 when it cannot be known without reading.
    virtual int rowCount() const { return -1; }
    // A source that holds its rows can move to any of them (0-based, in the
    // order first() and next() give them), so a key relation indexes it
    // without a copy. False for a source that only reads forward.
    virtual bool canSeek() const { return false; }
    virtual bool seek(qsizetype row) { (void)row; return false; }
};

} // namespace sestava::data
