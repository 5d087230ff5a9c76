#pragma once
// Reads a little of a template's data for the designer: whether a
// connection opens, the fields of a data set, and its first rows. Each call
// works on its own copy of the template, so it may run on a worker thread
// while the author goes on editing; the password, where one is needed,
// comes from `passwords` and is held only while the connection opens.

#include "data/data_source.h"
#include "model/diagnostics.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace sestava {
class Report;
namespace data {
class PasswordProvider;
}
} // namespace sestava

namespace sestava::designer {

struct DataPreview {
    QStringList fields;
    QList<QVariantList> rows; // at most the rows asked for
    bool more = false;        // the data set has rows beyond those
    Diagnostics diagnostics;
    bool ok = false;
};

// The template as the reads see it: copied on the thread that edits it.
class DataPreviewSource {
public:
    explicit DataPreviewSource(const Report& report);
    ~DataPreviewSource();

    // Reads query `dataSet` of the copy as the editor holds it, not yet
    // applied to the template: its connection, SQL and parameter names.
    void setQuery(const QString& dataSet, const QString& connection, const QString& sql,
                  const QStringList& parameters);

    // Opens the connection named `connection` (by reading nothing).
    DataPreview testConnection(const QString& connection, data::PasswordProvider* passwords) const;
    // The first `maxRows` rows of data set `dataSet`; the query's parameters
    // are bound to `parameters`, never put into the SQL text.
    DataPreview firstRows(const QString& dataSet, const data::ParameterValues& parameters, int maxRows,
                          data::PasswordProvider* passwords) const;

private:
    std::unique_ptr<Report> m_copy;
    QString m_folder;
};

} // namespace sestava::designer
