/*
 * Edits one SQL data set in a dialog, and touches the template only when the user confirms. Until
 * then the widgets hold the query; a test or a run copies their contents into a preview source and
 * reads it on a worker thread, and showResult() takes the answer back on the GUI thread. A
 * successful run also fills the shared field catalog. apply() finally writes connection, SQL and
 * parameters to the document as one undo step, and rolls it back if any part is refused.
 */
#include "designer/data/query_editor.h"

#include "data/sql_placeholders.h"
#include "designer/data/field_catalog.h"
#include "designer/data/preview_runner.h"
#include "designer/document/designer_document.h"
#include "icons/icons.h"
#include "model/data_items.h"
#include "model/report.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sestava::designer {

namespace {

enum ParameterColumn { NameColumn, ExpressionColumn, TrialColumn };

// A cell without an item reads as empty text. Trimming here means " id " and "id" are the same
// name wherever the table is read.
QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

// Fills the widgets from the stored query and wires the buttons. The data set and document are
// held by reference, so both must outlive the dialog.
QueryEditor::QueryEditor(DesignerDocument& document, SqlQueryDataSet& dataSet, FieldCatalog& fields,
                         data::PasswordProvider* passwords, QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_dataSet(dataSet),
      m_fields(fields),
      m_passwords(passwords),
      m_connection(new QComboBox(this)),
      m_sql(new QPlainTextEdit(this)),
      m_parameters(new QTableWidget(0, 3, this)),
      m_result(new QTableWidget(this)),
      m_status(new QLabel(this)),
      m_runner(new PreviewRunner(this))
{
    setWindowTitle(QStringLiteral("Dotaz datové sady %1").arg(dataSet.name()));
    for (const Connection* connection : document.report().data()->connections())
        m_connection->addItem(connection->name());
    m_connection->setCurrentText(dataSet.connection);
    m_sql->setPlainText(dataSet.sql);
    m_sql->setFont(QFont(QStringLiteral("monospace")));

    m_parameters->setHorizontalHeaderLabels(
        {QStringLiteral("Parametr"), QStringLiteral("Výraz hodnoty"), QStringLiteral("Hodnota na zkoušku")});
    m_parameters->horizontalHeader()->setStretchLastSection(true);
    m_parameters->verticalHeader()->hide();
    for (const QueryParameter* parameter : dataSet.childItems<QueryParameter>())
        addParameter(parameter->name(), parameter->expression);

    auto* addButton = new QPushButton(QStringLiteral("Přidat parametr"), this);
    auto* fromSql = new QPushButton(QStringLiteral("Parametry z dotazu"), this);
    auto* removeButton = new QPushButton(QStringLiteral("Odebrat parametr"), this);
    auto* testButton = new QPushButton(icons::icon(QStringLiteral("tools")), QStringLiteral("Otestovat připojení"), this);
    auto* runButton = new QPushButton(icons::icon(QStringLiteral("find")), QStringLiteral("Spustit dotaz"), this);
    connect(addButton, &QPushButton::clicked, this, [this] { addParameter({}, {}); });
    // Adds rows only for names the table does not have yet. With "id" listed and a query using
    // "id" and "from", just "from" is added, so the expression and trial value of "id" survive.
    // Rows the SQL no longer uses are left in place.
    connect(fromSql, &QPushButton::clicked, this, [this] {
        const QStringList known = parameterNames();
        for (const QString& name : data::sqlParameterNames(m_sql->toPlainText()))
            if (!known.contains(name))
                addParameter(name, {});
    });
    connect(removeButton, &QPushButton::clicked, this, [this] {
        // The current row is -1 when no cell is current, and then nothing is removed.
        if (m_parameters->currentRow() >= 0)
            m_parameters->removeRow(m_parameters->currentRow());
    });
    connect(testButton, &QPushButton::clicked, this, &QueryEditor::testConnection);
    connect(runButton, &QPushButton::clicked, this, &QueryEditor::runQuery);
    connect(m_runner, &PreviewRunner::finished, this, &QueryEditor::showResult);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Připojení:"), m_connection);
    auto* parameterButtons = new QHBoxLayout;
    parameterButtons->addWidget(addButton);
    parameterButtons->addWidget(fromSql);
    parameterButtons->addWidget(removeButton);
    parameterButtons->addStretch();
    parameterButtons->addWidget(testButton);
    parameterButtons->addWidget(runButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The dialog closes only if the document took the changes; otherwise it stays open with the
    // reason in the status line.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_sql);
    splitter->addWidget(m_parameters);
    splitter->addWidget(m_result);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(splitter, 1);
    layout->addLayout(parameterButtons);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(760, 600);
}

// Appends a row with an item in each column. The trial value always starts empty, as it is not
// stored in the template.
void QueryEditor::addParameter(const QString& name, const QString& expression)
{
    const int row = m_parameters->rowCount();
    m_parameters->insertRow(row);
    m_parameters->setItem(row, NameColumn, new QTableWidgetItem(name));
    m_parameters->setItem(row, ExpressionColumn, new QTableWidgetItem(expression));
    m_parameters->setItem(row, TrialColumn, new QTableWidgetItem);
}

// Names in table order, leaving out rows without one. Duplicates are kept on purpose of apply(),
// which finds them by counting.
QStringList QueryEditor::parameterNames() const
{
    QStringList names;
    for (int row = 0; row < m_parameters->rowCount(); ++row)
        if (const QString name = cellText(m_parameters, row, NameColumn); !name.isEmpty())
            names << name;
    return names;
}

// Takes the typed trial texts, not the parameter expressions, which are not evaluated here. A
// blank trial cell gives empty text, and of two rows with the same name the later one counts.
data::ParameterValues QueryEditor::trialValues() const
{
    data::ParameterValues values;
    for (int row = 0; row < m_parameters->rowCount(); ++row)
        if (const QString name = cellText(m_parameters, row, NameColumn); !name.isEmpty())
            values[name] = cellText(m_parameters, row, TrialColumn);
    return values;
}

// Must run on the GUI thread, as it reads the widgets and copies the report. Each call makes a new
// copy, so edits made during a read do not affect it.
std::unique_ptr<DataPreviewSource> QueryEditor::previewSource() const
{
    auto source = std::make_unique<DataPreviewSource>(m_document.report());
    source->setQuery(m_dataSet.name(), m_connection->currentText(), m_sql->toPlainText(), parameterNames());
    return source;
}

QString QueryEditor::statusText() const
{
    return m_status->text();
}

bool QueryEditor::isBusy() const
{
    return m_runner->isRunning();
}

void QueryEditor::showStatus(const QString& text, bool fault)
{
    m_status->setText(text);
    m_status->setStyleSheet(fault ? QStringLiteral("color: #c00000") : QString());
}

void QueryEditor::testConnection()
{
    // Held as a shared_ptr because std::function needs a copyable callable, which a lambda owning
    // a unique_ptr is not.
    std::shared_ptr<DataPreviewSource> source = previewSource();
    const QString connection = m_connection->currentText();
    data::PasswordProvider* passwords = m_passwords;
    m_showFields = false;
    // The function captures values only, never `this` or a widget, as it runs on the worker
    // thread. If the runner is busy, the status text stays as it is.
    if (m_runner->start([source, connection, passwords] { return source->testConnection(connection, passwords); }))
        showStatus(QStringLiteral("Připojuji se…"), false);
}

void QueryEditor::runQuery()
{
    std::shared_ptr<DataPreviewSource> source = previewSource();
    const QString name = m_dataSet.name();
    const data::ParameterValues values = trialValues();
    data::PasswordProvider* passwords = m_passwords;
    m_showFields = true;
    // Reads at most previewRows rows, binding the trial values collected above before the thread
    // starts.
    if (m_runner->start([source, name, values, passwords] {
            return source->firstRows(name, values, previewRows, passwords);
        }))
        showStatus(QStringLiteral("Spouštím dotaz…"), false);
}

void QueryEditor::showResult(const DataPreview& result)
{
    // A failed read changes only the status line; the grid and the catalog keep what the last
    // successful run gave them.
    if (!result.ok) {
        QStringList messages;
        for (const Diagnostic& d : result.diagnostics.items())
            messages << d.message;
        showStatus(messages.join(u'\n'), true);
        return;
    }
    if (!m_showFields) {
        showStatus(QStringLiteral("Připojení funguje."), false);
        return;
    }
    // The fields come from the query as typed, before it is applied to the template.
    m_fields.setFields(m_dataSet.name(), result.fields);
    // QTableWidget::clear() drops cells and headers but keeps the dimensions, so both counts are
    // set again. The column count comes before the labels, which are set only on existing columns.
    m_result->clear();
    m_result->setColumnCount(int(result.fields.size()));
    m_result->setHorizontalHeaderLabels(result.fields);
    m_result->setRowCount(int(result.rows.size()));
    for (int row = 0; row < result.rows.size(); ++row)
        for (int column = 0; column < result.rows[row].size(); ++column) {
            auto* cell = new QTableWidgetItem(result.rows[row][column].toString());
            // Leaving out the editable flag makes the results read-only.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_result->setItem(row, column, cell);
        }
    showStatus(result.more ? QStringLiteral("Prvních %1 řádků; dotaz jich vrací víc.").arg(result.rows.size())
                           : QStringLiteral("Řádků: %1.").arg(result.rows.size()),
               false);
}

// Returns true when the document accepted every change. On false the status line holds the reason,
// and the dialog's contents are untouched so the user can correct them.
bool QueryEditor::apply()
{
    const QStringList names = parameterNames();
    // Names "id", "id" and "from" count three in the list but two in the set. The comparison is
    // case-sensitive, and it comes before the macro opens, so a refusal here leaves no undo step
    // behind.
    if (names.size() != QSet<QString>(names.begin(), names.end()).size()) {
        showStatus(QStringLiteral("Dva parametry mají stejný název; přejmenujte jeden z nich."), true);
        return false;
    }
    // Gathers the property change, the removals and the insertions below into a single undo step.
    m_document.beginMacro(QStringLiteral("Úprava dotazu %1").arg(m_dataSet.name()));
    bool ok = m_document.setProperties({{&m_dataSet, "connection", m_connection->currentText()},
                                        {&m_dataSet, "sql", m_sql->toPlainText()}},
                                       QStringLiteral("Dotaz"));
    // The stored parameters are all replaced by new ones built from the table, so renamed, added
    // and deleted rows need no matching against the old objects.
    QList<ReportItem*> old;
    for (QueryParameter* parameter : m_dataSet.childItems<QueryParameter>())
        old << parameter;
    if (ok && !old.isEmpty())
        ok = m_document.removeItems(old);
    // Stops at the first refused insertion, as `ok` is part of the condition, and does not start
    // at all if an earlier step failed.
    for (int row = 0; ok && row < m_parameters->rowCount(); ++row) {
        const QString name = cellText(m_parameters, row, NameColumn);
        if (name.isEmpty())
            continue;
        auto parameter = std::make_unique<QueryParameter>();
        parameter->setName(name);
        parameter->expression = cellText(m_parameters, row, ExpressionColumn);
        ok = m_document.insertItem(std::move(parameter), &m_dataSet) != nullptr;
    }
    // The macro has to be closed on failure too: QUndoStack refuses to undo while one is open, and
    // the undo below takes back whatever part was already done.
    m_document.endMacro();
    if (!ok) {
        showStatus(m_document.lastError(), true);
        m_document.undoStack()->undo();
    }
    return ok;
}

} // namespace sestava::designer
