#pragma once
// The editor of an SQL query data set: its connection, its SQL and its
// parameters (":name" in the SQL, each with the expression that gives its
// value; always bound, never put into the text). The connection can be
// tested and the query run to show its first rows, on a worker thread; a
// password is asked for only through the password provider the host gives,
// and is never kept. "OK" applies everything as one undo step.

#include "designer/data/data_preview.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace sestava {
class SqlQueryDataSet;
}

namespace sestava::designer {

class DesignerDocument;
class FieldCatalog;
class PreviewRunner;

class QueryEditor : public QDialog {
    Q_OBJECT
public:
    // Rows shown by "Spustit dotaz".
    static constexpr int previewRows = 50;

    QueryEditor(DesignerDocument& document, SqlQueryDataSet& dataSet, FieldCatalog& fields,
                data::PasswordProvider* passwords, QWidget* parent = nullptr);

    QPlainTextEdit* sqlEdit() const { return m_sql; }
    QTableWidget* parameterTable() const { return m_parameters; }
    QTableWidget* resultTable() const { return m_result; }
    QString statusText() const;

    void testConnection();
    void runQuery();
    // Writes the edited query into the template (one undo step).
    bool apply();
    // Whether a read is still running.
    bool isBusy() const;

private:
    void addParameter(const QString& name, const QString& expression);
    void showResult(const DataPreview& result);
    void showStatus(const QString& text, bool fault);
    std::unique_ptr<DataPreviewSource> previewSource() const;
    QStringList parameterNames() const;
    data::ParameterValues trialValues() const;

    DesignerDocument& m_document;
    SqlQueryDataSet& m_dataSet;
    FieldCatalog& m_fields;
    data::PasswordProvider* m_passwords;
    QComboBox* m_connection;
    QPlainTextEdit* m_sql;
    QTableWidget* m_parameters;
    QTableWidget* m_result;
    QLabel* m_status;
    PreviewRunner* m_runner;
    bool m_showFields = false;
};

} // namespace sestava::designer
