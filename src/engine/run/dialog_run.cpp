/*
 * Runs a report's dialogs in one session that holds a data environment and a script engine, and
 * carries the result over to the fill. The session first gives the variables their starting values
 * and loads the script; then each page has its lists loaded, its controls given values and its
 * handlers called around the host's display. Values confirmed on a page go into the answers and
 * back into the engine, so later pages build on earlier ones. Variables changed by handlers are
 * collected last, and the answers are afterwards written into the report's controls and the fill's
 * options in a separate step.
 */
#include "run/dialog_run.h"

#include "data/data_environment.h"
#include "fill/report_filler.h"
#include "fill/row_fields.h"
#include "model/data_items.h"
#include "model/dialog_controls.h"
#include "model/report.h"
#include "run/asked_variables.h"
#include "run/dialog_host.h"
#include "script/script_engine.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sestava::run {

namespace {

// The folder given in the options wins over that of the report's file; a report without a file
// name falls back to the working folder.
QString templateFolder(const Report& report, const FillOptions& options)
{
    if (!options.templateFolder.isEmpty())
        return QDir(options.templateFolder).absolutePath();
    if (!report.fileName().isEmpty())
        return QFileInfo(report.fileName()).absolutePath();
    return QDir::currentPath();
}

// The script engine, data and handlers of the pages, for one run.
class DialogSession final : public DialogEvents {
public:
    // The member order matters: m_fields is built on m_data and m_script on m_fields. The lambda
    // reaches m_script, which is constructed last, so texts can be resolved only once the
    // constructor's body is reached. The report, options and diagnostics are held by reference and
    // must outlive the session.
    DialogSession(Report& report, const FillOptions& options, Diagnostics& diagnostics)
        : m_report(report)
        , m_options(options)
        , m_diagnostics(diagnostics)
        , m_data(report, templateFolder(report, options), options.passwords,
                 [this](const QString& text) { return resolve(text); })
        , m_fields(m_data)
        , m_script(m_fields)
    {
        for (const auto& [name, makeSource] : options.hostDataSets)
            m_data.registerHostDataSet(name, makeSource());
        m_script.setDiagnostics(&m_diagnostics);
        m_script.setCancelFlag(options.cancel);
        m_script.state().started = QDateTime::currentDateTime();
    }

    bool start();
    DialogOutcome showPage(DialogPage& page, DialogHost& host, DialogAnswers& answers);
    // The report variables that the pages' handlers changed go to the fill as well.
    void collectVariables(DialogAnswers& answers) const;
    QVariant variable(const QString& name) const { return m_script.variable(name); }

    bool clicked(DialogControl& control) override { return call(control.onClick, control); }
    bool changed(DialogControl& control) override { return call(control.onChange, control); }

private:
    // Text without an insert is returned as it is, without a compile.
    QString resolve(const QString& text)
    {
        if (!text.contains(u'['))
            return text;
        const script::CompiledText compiled = m_script.compileText(text, u"data"_s, m_diagnostics);
        return m_script.evaluateText(compiled, script::DisplayFormat());
    }
    // A control or page without a handler counts as a success, so callers need not test for one.
    // The handler gets the sender by name.
    bool call(const QString& function, const ReportItem& sender)
    {
        return function.isEmpty() || m_script.callHandler(function, sender.name());
    }
    bool loadChoices(DialogChoiceControl& choice);
    void prepareControls(DialogPage& page);

    Report& m_report;
    const FillOptions& m_options;
    Diagnostics& m_diagnostics;
    data::DataEnvironment m_data;
    RowFields m_fields;
    script::ScriptEngine m_script;
    std::map<QString, QVariant> m_started; // the variables after start()
    bool m_dataReady = false;
};

// The order counts: variables and page objects are in the engine before the script is loaded, the
// expressions run after it, and the snapshot comes last.
bool DialogSession::start()
{
    // Data sets are only read for the lists that show their rows. A host
    // that allows the template no connections of its own says so in the
    // fill; the lists stay empty till then.
    m_dataReady = m_options.allowConnections || m_report.data()->connections().empty();
    if (m_dataReady && !m_data.prepare(m_diagnostics))
        return false;
    // Each variable first gets an invalid value, so one with neither a given value nor an
    // expression is still set in the engine. The values given in the options then replace it.
    for (const Variable* variable : m_report.variables())
        m_script.setVariable(variable->name(), QVariant());
    for (const auto& [name, value] : m_options.variables)
        m_script.setVariable(name, value);
    for (DialogPage* page : m_report.dialogPages()) {
        m_script.exposeObject(page->name(), page);
        for (ReportItem* item : page->findChildren<ReportItem*>())
            if (!item->name().isEmpty())
                m_script.exposeObject(item->name(), item);
    }
    if (!m_script.loadScript(m_report.script, m_diagnostics))
        return false;
    // A value given from outside suppresses the variable's expression. The others are evaluated in
    // the report's order, so one that reads a later variable sees what that holds before its own
    // expression has run.
    for (const Variable* variable : m_report.variables()) {
        if (m_options.variables.count(variable->name()) || variable->expression.trimmed().isEmpty())
            continue;
        const script::ExprId id = m_script.compile(variable->expression, variable->name() + u".expression"_s,
                                                   m_diagnostics);
        // An expression that fails to compile does not stop the loop, so the faults of the
        // remaining ones are reported too; the final check for errors then fails the start.
        if (id >= 0)
            m_script.setVariable(variable->name(), m_script.evaluate(id));
    }
    for (const Variable* variable : m_report.variables())
        m_started[variable->name()] = m_script.variable(variable->name());
    return !m_diagnostics.hasErrors();
}

// Only differences from the snapshot are written, over what the pages stored. If a variable starts
// as 5, its control is confirmed with 7 and onOk makes it 8, the answer ends as 8; an untouched
// variable gets no entry.
void DialogSession::collectVariables(DialogAnswers& answers) const
{
    for (const auto& [name, started] : m_started)
        if (const QVariant now = m_script.variable(name); now != started)
            answers.variables[name] = now;
}

// Returns false only after a fault. A list whose data set may not be read yet is left as it is and
// counts as a success.
bool DialogSession::loadChoices(DialogChoiceControl& choice)
{
    if (choice.dataSet.isEmpty()) {
        choice.setChoices(DialogChoiceControl::parseItems(choice.items));
        return true;
    }
    if (!m_dataReady)
        return true;
    const DataSetItem* item = m_report.data()->dataSet(choice.dataSet);
    data::DataSource* source = m_data.dataSet(choice.dataSet);
    if (!item || !source) {
        // The report run places it at the control in the file.
        m_diagnostics.error(FaultKind::Template, u"Seznam „%1“ bere položky z neznámé datové sady „%2“."_s.arg(
                                                     choice.name(), choice.dataSet),
                            choice.name());
        return false;
    }
    // Parameters are evaluated anew for each list, so a list on a later page can depend on
    // variables set by an earlier one. A parameter without an expression is passed as an invalid
    // value.
    data::ParameterValues parameters;
    for (const QueryParameter* parameter : item->childItems<QueryParameter>()) {
        const script::ExprId id = parameter->expression.trimmed().isEmpty()
                                    ? -1
                                    : m_script.compile(parameter->expression,
                                                       parameter->name() + u".expression"_s, m_diagnostics);
        parameters[parameter->name()] = id >= 0 ? m_script.evaluate(id) : QVariant();
    }
    if (m_diagnostics.hasErrors() || !source->open(parameters, m_diagnostics))
        return false;
    const int keyField = source->fieldIndex(choice.keyField);
    const int shownField = choice.shownField.isEmpty() ? keyField : source->fieldIndex(choice.shownField);
    // Both fields are checked before a row is read, since a negative index cannot be read from.
    // The source is already open here, so this exit has to close it.
    for (const auto& [field, index] : {std::pair{choice.keyField, keyField}, std::pair{choice.shownField, shownField}})
        if (index < 0) {
            m_diagnostics.error(FaultKind::Data,
                                u"Seznam „%1“: datová sada „%2“ nemá pole „%3“. Opravte název pole v seznamu."_s.arg(
                                    choice.name(), choice.dataSet, field),
                                choice.name());
            source->close();
            return false;
        }
    // The rows are copied out so that the source can be closed before the page is shown. The key
    // stays a QVariant with its own type; only the shown value becomes text.
    std::vector<DialogChoice> choices;
    for (bool more = source->first(); more; more = source->next())
        choices.push_back({source->value(keyField), source->value(shownField).toString()});
    source->close();
    choice.setChoices(std::move(choices));
    return true;
}

void DialogSession::prepareControls(DialogPage& page)
{
    for (DialogValueControl* control : page.valueControls()) {
        // A control that sets a variable starts with a value given from
        // outside for it, else with its own, else with the variable's.
        if (!control->variable.isEmpty()) {
            // With 3 given from outside, 5 in the control and 7 in the variable, the control
            // starts with 3; without the given value it keeps 5, and only if it were empty would
            // it take 7.
            const auto given = m_options.variables.find(control->variable);
            const QVariant own = control->value();
            if (given != m_options.variables.end())
                control->takeValue(given->second);
            else if (own.isNull() || (own.typeId() == QMetaType::QString && own.toString().isEmpty()))
                if (const QVariant current = m_script.variable(control->variable); !current.isNull())
                    control->takeValue(current);
        }
        // A date still missing after that becomes the day the session started, also for a control
        // that sets no variable.
        if (auto* date = qobject_cast<DialogDateEdit*>(control); date && !date->date.isValid())
            date->date = m_script.state().started.date();
    }
}

// Lists are loaded before values are put into the controls, and onBeforeShow runs after both, so
// the handler can still change what will be shown.
DialogOutcome DialogSession::showPage(DialogPage& page, DialogHost& host, DialogAnswers& answers)
{
    for (DialogValueControl* control : page.valueControls())
        if (auto* choice = qobject_cast<DialogChoiceControl*>(control); choice && !loadChoices(*choice))
            return DialogOutcome::Failed;
    prepareControls(page);
    if (!call(page.onBeforeShow, page))
        return DialogOutcome::Failed;
    // The host also answers Cancel when a handler failed, so logged errors tell a failure from the
    // user's own choice.
    if (host.show(page, *this) == DialogHost::Answer::Cancel)
        return m_diagnostics.hasErrors() ? DialogOutcome::Failed : DialogOutcome::Cancelled;
    for (DialogValueControl* control : page.valueControls()) {
        const QVariant value = control->value();
        // The generated page is not part of the report, so applyAnswers() could not find its
        // controls by name; its values travel as variables only.
        if (!page.asksVariables)
            answers.controls[control->name()] = value;
        if (!control->variable.isEmpty()) {
            answers.variables[control->variable] = value;
            // onOk and later pages see it already.
            m_script.setVariable(control->variable, value);
        }
    }
    // If onOk fails, the answers already hold this page's values, so they are meaningful only with
    // the outcome Answered.
    return call(page.onOk, page) ? DialogOutcome::Answered : DialogOutcome::Failed;
}

} // namespace

bool hasDialogs(const Report& report)
{
    if (!report.dialogPages().empty())
        return true;
    const std::vector<Variable*> variables = report.variables();
    return std::any_of(variables.begin(), variables.end(), [](const Variable* v) { return v->ask; });
}

DialogOutcome askDialogs(Report& report, DialogHost* host, const FillOptions& options, DialogAnswers& answers,
                         Diagnostics& diagnostics)
{
    answers = {};
    if (!hasDialogs(report))
        return DialogOutcome::Answered;
    const std::vector<DialogPage*> pages = report.dialogPages();
    // Without hostKinds nothing is restricted. Otherwise the first page's element name decides for
    // all pages.
    const bool offered = !options.hostKinds || (!pages.empty() && options.hostKinds->contains(pages.front()->elementName()));
    if (!pages.empty() && (!host || !offered)) {
        diagnostics.error(FaultKind::Template,
                          u"Šablona má dialogovou stránku „%1“, ale program, který sestavu spouští, dialogy "
                          "šablon nedovoluje. Spusťte sestavu v programu, který je dovoluje, nebo dialogy "
                          "ze šablony odeberte."_s.arg(pages.front()->name()),
                          pages.front()->name());
        return DialogOutcome::Failed;
    }
    if (!host)
        return DialogOutcome::Answered;
    DialogSession session(report, options, diagnostics);
    if (!session.start())
        return DialogOutcome::Failed;
    for (DialogPage* page : pages)
        if (const DialogOutcome outcome = session.showPage(*page, *host, answers); outcome != DialogOutcome::Answered)
            return outcome;
    // Made only after the template's pages are confirmed, so its editors start with the values
    // those pages and their handlers left behind.
    const std::unique_ptr<DialogPage> asked =
        askedVariablesPage(report, [&](const QString& name) { return session.variable(name); });
    if (asked)
        if (const DialogOutcome outcome = session.showPage(*asked, *host, answers); outcome != DialogOutcome::Answered)
            return outcome;
    session.collectVariables(answers);
    return DialogOutcome::Answered;
}

// Answers replace variables of the same name in the options. Empty answers, as when nothing was
// asked, change nothing.
void applyAnswers(Report& report, const DialogAnswers& answers, FillOptions& options)
{
    for (const auto& [name, value] : answers.variables)
        options.variables[name] = value;
    for (DialogPage* page : report.dialogPages())
        for (DialogValueControl* control : page->valueControls()) {
            // A control without an answer keeps its own value.
            const auto answer = answers.controls.find(control->name());
            if (answer == answers.controls.end())
                continue;
            // The chosen key keeps the type the data gave it.
            if (auto* choice = qobject_cast<DialogChoiceControl*>(control))
                choice->setChoices({{answer->second, QString()}});
            control->takeValue(answer->second);
        }
}

} // namespace sestava::run
