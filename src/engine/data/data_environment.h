#pragma once
// All data of one fill: the report's connections opened through Qt SQL (each
// fill gets its own uniquely named QSqlDatabase connections, closed with the
// environment) and one DataSource per data set of the dictionary.

#include "data/data_source.h"
#include "model/diagnostics.h"

#include <QString>

#include <memory>
#include <optional>

namespace sestava {
class Connection;
class Report;
}

namespace sestava::data {

// Asked for a connection's password; the UI prompts (and may use the key
// ring), the command-line tool reads the connection's passwordVariable from
// the environment or takes it from -p. nullopt: the user gave none (cancel).
class PasswordProvider {
public:
    virtual ~PasswordProvider() = default;
    virtual std::optional<QString> password(const Connection& connection) = 0;
};

class DataEnvironment {
public:
    // `resolveText` evaluates [inserts] in connection/file settings (e.g. a
    // database path "[db]" from a report variable).
    DataEnvironment(const Report& report, QString templateFolder, PasswordProvider* passwords);
    ~DataEnvironment();

    // Opens the connections lazily; the data sets are created for every
    // definition. False when a definition is broken (diagnostic names it).
    bool prepare(Diagnostics& diagnostics);

    // nullptr for an unknown name.
    DataSource* dataSet(const QString& name) const;

    // Master-detail by key relation: when a relation links `detail` to a
    // master data set, the detail source shows only the rows matching the
    // master's current row after this call.
    void restrictToMaster(const QString& detail, Diagnostics& diagnostics);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::data
