/*
 * Reads sample data from a private copy of a report, so the original can change meanwhile.
 * setQuery() may first put an unsaved query into the copy; testConnection() and firstRows() then
 * work from it, each opening what it needs anew. Faults are gathered in the returned diagnostics,
 * and `ok` is set only at the end of a successful path.
 */
#include "designer/data/data_preview.h"

#include "data/data_environment.h"
#include "data/sql_connection.h"
#include "model/data_items.h"
#include "model/report.h"
#include "objects/template_kinds.h"

#include <QFileInfo>

namespace sestava::designer {

// The folder of a report stored as /a/b.xml is /a; a report without a file name gets an empty
// folder. The copy can be null, which the other methods check.
DataPreviewSource::DataPreviewSource(const Report& report)
    : m_copy(copyReport(report, templateKinds())),
      m_folder(report.fileName().isEmpty() ? QString() : QFileInfo(report.fileName()).absolutePath())
{
}

DataPreviewSource::~DataPreviewSource() = default;

void DataPreviewSource::setQuery(const QString& dataSet, const QString& connection, const QString& sql,
                                 const QStringList& parameters)
{
    // An unknown name or a data set that is not an SQL query leaves the copy unchanged.
    auto* query = m_copy ? qobject_cast<SqlQueryDataSet*>(m_copy->data()->dataSet(dataSet)) : nullptr;
    if (!query)
        return;
    query->connection = connection;
    query->sql = sql;
    // The old parameters are replaced, not added to. The new ones are owned by the query and carry
    // names only, since their values arrive with firstRows().
    qDeleteAll(query->childItems<QueryParameter>());
    for (const QString& name : parameters)
        (new QueryParameter(query))->setName(name);
}

DataPreview DataPreviewSource::testConnection(const QString& connection, data::PasswordProvider* passwords) const
{
    DataPreview out;
    const Connection* definition = m_copy ? m_copy->data()->connection(connection) : nullptr;
    if (!definition) {
        out.diagnostics.error(FaultKind::Data,
                              QStringLiteral("Připojení „%1“ v datech sestavy není; vyberte jiné.").arg(connection));
        return out;
    }
    data::SqlConnection sql(*definition, m_folder, {}, passwords);
    // The connection is opened only if the driver check passes, so a missing driver is not
    // followed by a second fault from opening.
    out.ok = sql.checkDriver(out.diagnostics) && sql.open(connection, out.diagnostics);
    return out;
}

DataPreview DataPreviewSource::firstRows(const QString& dataSet, const data::ParameterValues& parameters,
                                         int maxRows, data::PasswordProvider* passwords) const
{
    DataPreview out;
    if (!m_copy) {
        out.diagnostics.error(FaultKind::Data, QStringLiteral("Šablonu se nepodařilo zkopírovat pro čtení dat."));
        return out;
    }
    data::DataEnvironment environment(*m_copy, m_folder, passwords);
    if (!environment.prepare(out.diagnostics))
        return out;
    data::DataSource* source = environment.dataSet(dataSet);
    if (!source) {
        out.diagnostics.error(FaultKind::Data,
                              QStringLiteral("Datová sada „%1“ v datech sestavy není.").arg(dataSet));
        return out;
    }
    if (!source->open(parameters, out.diagnostics))
        return out;
    out.fields = source->fieldNames();
    // The limit is tested before a row is stored, so one row beyond it is looked at. With maxRows
    // 2 and three rows, two are kept and `more` is set; with maxRows 0 a non-empty set yields its
    // fields, no rows and `more`.
    for (bool row = source->first(); row; row = source->next()) {
        if (out.rows.size() == maxRows) {
            out.more = true;
            break;
        }
        QVariantList values;
        for (int i = 0; i < out.fields.size(); ++i)
            values << source->value(i);
        out.rows << values;
    }
    source->close();
    // Errors reported while stepping through rows also count, so `ok` can be false although some
    // rows were read.
    out.ok = !out.diagnostics.hasErrors();
    return out;
}

} // namespace sestava::designer
