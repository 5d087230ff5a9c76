#pragma once
// Turns a template's own data set definition into its data source, checking
// what needs no connection: the connection it names, its query parameters,
// the CSV separator and encoding.

#include "data/data_environment.h"

#include <functional>
#include <memory>

namespace sestava {
class DataSetItem;
}

namespace sestava::data {

class SqlConnection;

struct SourceContext {
    QString templateFolder;
    TextResolver resolveText;
    std::function<SqlConnection*(const QString& name)> connection; // nullptr for an unknown name
};

// nullptr with a diagnostic naming the data set when the definition is broken.
std::unique_ptr<DataSource> makeDataSource(const DataSetItem& item, const SourceContext& context,
                                           Diagnostics& diagnostics);

} // namespace sestava::data
