#pragma once
// All data of one fill: the report's connections opened through Qt SQL (each
// fill gets its own uniquely named QSqlDatabase connections, closed with the
// environment) and one DataSource per data set of the dictionary, plus the
// data sets the host program offers by name.

#include "data/data_source.h"
#include "model/diagnostics.h"

#include <QString>

#include <functional>
#include <map>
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

// Only environment variables named SESTAVA_... may hold a password: a
// template that named any variable could send a secret of the environment
// (AWS_SECRET_ACCESS_KEY) to a server of its own choosing. Any other name
// is a template error.
inline constexpr char passwordVariablePrefix[] = "SESTAVA_";
bool isAllowedPasswordVariable(const QString& name);

// Evaluates the [inserts] of a connection or file setting (e.g. a database
// path "[db]" taken from a report variable). An empty function leaves the
// text as it is.
using TextResolver = std::function<QString(const QString&)>;

class DataEnvironment {
public:
    // Relative database and file paths are taken from `templateFolder`.
    DataEnvironment(const Report& report, QString templateFolder, PasswordProvider* passwords,
                    TextResolver resolveText = {});
    ~DataEnvironment();
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    // A data source the host program offers under `name` (a HostDataSet of
    // the template names it; undeclared ones are offered too). Takes effect
    // at the next prepare(); a template's own data set of the same name wins.
    void registerHostDataSet(QString name, std::unique_ptr<DataSource> source);

    // Creates a data source for every definition and checks what can be
    // checked without opening a connection (names, drivers, relations,
    // query parameters); connections open lazily on the first open(). False
    // when a definition is broken (the diagnostic names it). Calling it again
    // rebuilds every source: earlier DataSource pointers become invalid.
    bool prepare(Diagnostics& diagnostics);

    // nullptr for an unknown name (or before prepare()).
    DataSource* dataSet(const QString& name) const;

    // Master-detail by key relation: when a relation links `detail` to a
    // master data set, the detail source shows only the rows matching the
    // master's current row after this call. A data set without a relation is
    // left as it is. The detail is read once and indexed by its key fields;
    // opening it again (new parameters) reads it again.
    void restrictToMaster(const QString& detail, Diagnostics& diagnostics);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::data
