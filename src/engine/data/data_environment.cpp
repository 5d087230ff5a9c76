/*
 * Turns the data dictionary of a report into data sources that can be looked up by name. prepare()
 * drops what the last call built, then makes connections, data sets and relations in that order,
 * since each step looks up results of the one before. Problems gather in a list of their own and
 * get their place in the template file before they reach the caller. The name map holds plain
 * pointers to sources owned by two other containers, so it is cleared before them and later
 * changed so that a detail data set leads to its relation view.
 */
#include "data/data_environment.h"

#include "data/data_set_factory.h"
#include "data/relation_detail_source.h"
#include "data/sql_connection.h"
#include "model/data_items.h"
#include "model/report.h"

#include <QSet>

#include <vector>

namespace sestava::data {

namespace {

// Splits a comma-separated list, trimming names and dropping blank ones: "id, ,rok" gives "id" and
// "rok".
QStringList fieldList(const QString& text)
{
    QStringList fields;
    for (const QString& field : text.split(u',', Qt::SkipEmptyParts))
        if (!field.trimmed().isEmpty())
            fields.append(field.trimmed());
    return fields;
}

} // namespace

struct DataEnvironment::Impl {
    const Report& report;
    QString templateFolder;
    PasswordProvider* passwords;
    TextResolver resolveText;

    // Declared in the order that lets each member outlive those that use it:
    // queries go before their connection, relation views before what they wrap.
    std::map<QString, std::unique_ptr<SqlConnection>> connections;
    std::map<QString, std::unique_ptr<DataSource>> hostSources;
    // Registered but not yet in use: kept apart so that registering a source does not destroy one
    // of the same name that dataSet() has already handed out.
    std::map<QString, std::unique_ptr<DataSource>> pendingHostSources;
    std::vector<std::unique_ptr<DataSource>> ownSources;
    std::map<QString, DataSource*> byName;
    // The master is kept by name, not by pointer, because its entry in byName may still be
    // replaced by a view of its own.
    std::map<QString, std::pair<RelationDetailSource*, QString>> details; // detail -> (view, master)

    void reset();
    // Copies `found` to `out`, pointing each diagnostic at its item in the template file.
    void locate(const Diagnostics& found, Diagnostics& out) const;
    void prepareConnections(Diagnostics& diagnostics);
    void prepareDataSets(Diagnostics& diagnostics);
    void prepareRelations(Diagnostics& diagnostics);
};

// Clears in order of dependence: first the maps of plain pointers, then the sources, then the
// connections that the SQL sources were given. Only after that do pending host sources move in, as
// one of them may replace, and so destroy, a source that the old maps and views still pointed to.
// Host sources not replaced stay for the next fill.
void DataEnvironment::Impl::reset()
{
    details.clear();
    byName.clear();
    ownSources.clear();
    connections.clear();
    for (auto& [name, source] : pendingHostSources)
        hostSources[name] = std::move(source);
    pendingHostSources.clear();
}

void DataEnvironment::Impl::locate(const Diagnostics& found, Diagnostics& out) const
{
    const DataDictionary& dictionary = *report.data();
    // A copy, since the place is filled in here. The object name is looked for among data sets,
    // then connections, then relations, so a data set wins when names coincide.
    for (Diagnostic diagnostic : found.items()) {
        const ReportItem* item = dictionary.dataSet(diagnostic.object);
        if (!item)
            item = dictionary.connection(diagnostic.object);
        if (!item)
            for (const Relation* relation : dictionary.relations())
                if (!relation->name().isEmpty() && relation->name() == diagnostic.object)
                    item = relation;
        // A diagnostic that already names a file keeps its own place, and an item without a source
        // line adds none.
        if (item && diagnostic.file.isEmpty() && item->sourcePosition().line > 0) {
            diagnostic.file = report.fileName();
            diagnostic.line = item->sourcePosition().line;
            diagnostic.column = item->sourcePosition().column;
        }
        out.add(std::move(diagnostic));
    }
}

void DataEnvironment::Impl::prepareConnections(Diagnostics& diagnostics)
{
    for (const Connection* definition : report.data()->connections()) {
        const QString name = definition->name();
        if (name.trimmed().isEmpty()) {
            diagnostics.error(FaultKind::Data, QStringLiteral("Připojení k databázi nemá název. Pojmenujte je."));
            continue;
        }
        // The first connection of a name stays in use; later ones are only reported.
        if (connections.count(name)) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Připojení „%1“ je v šabloně dvakrát. Přejmenujte jedno z nich.").arg(name),
                              name);
            continue;
        }
        const QString& variable = definition->passwordVariable;
        const bool allowed = variable.isEmpty() || isAllowedPasswordVariable(variable);
        // The connection is still created after this error, so data sets that use it are not also
        // reported as pointing to a missing connection.
        if (!allowed)
            diagnostics.error(FaultKind::Template,
                              QStringLiteral("Připojení „%1“ bere heslo z proměnné prostředí „%2“, heslo však smí být "
                                             "jen v proměnné, jejíž název začíná %3 (např. %3HESLO). Přejmenujte "
                                             "proměnnou v šabloně.")
                                  .arg(name, variable, QLatin1String(passwordVariablePrefix)),
                              name);
        // Never asked for a password it must not have.
        auto connection = std::make_unique<SqlConnection>(*definition, templateFolder, resolveText,
                                                          allowed ? passwords : nullptr);
        connection->checkDriver(diagnostics);
        connections.emplace(name, std::move(connection));
    }
}

void DataEnvironment::Impl::prepareDataSets(Diagnostics& diagnostics)
{
    // Lets the factory look up connections without knowing the environment; null means that the
    // name is unknown or its definition was skipped.
    const SourceContext context{templateFolder, resolveText, [this](const QString& name) -> SqlConnection* {
                                    const auto it = connections.find(name);
                                    return it == connections.end() ? nullptr : it->second.get();
                                }};
    QSet<QString> declared;
    for (const DataSetItem* item : report.data()->dataSets()) {
        const QString name = item->name();
        if (name.trimmed().isEmpty()) {
            diagnostics.error(FaultKind::Data, QStringLiteral("Datová sada nemá název. Pojmenujte ji."));
            continue;
        }
        if (declared.contains(name)) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Datová sada „%1“ je v šabloně dvakrát. Přejmenujte jednu z nich.").arg(name),
                              name);
            continue;
        }
        // Noted before the source is made, so a second item of the same name counts as a duplicate
        // even when the first one fails.
        declared.insert(name);
        // The template only declares this data set; the source remains owned by hostSources and
        // byName merely points to it.
        if (qobject_cast<const HostDataSet*>(item)) {
            const auto host = hostSources.find(name);
            if (host == hostSources.end())
                diagnostics.error(FaultKind::Data,
                                  QStringLiteral("Datovou sadu „%1“ má dodat program, ale nedodal ji. Spusťte sestavu "
                                                 "z programu, který tato data nabízí.")
                                      .arg(name),
                                  name);
            else
                byName[name] = host->second.get();
            continue;
        }
        if (hostSources.count(name))
            diagnostics.warning(FaultKind::Data,
                                QStringLiteral("Datová sada „%1“ šablony zakrývá stejnojmennou datovou sadu programu; "
                                               "použije se ta ze šablony.")
                                    .arg(name),
                                name);
        // A null result has already been reported by the factory.
        if (std::unique_ptr<DataSource> source = makeDataSource(*item, context, diagnostics)) {
            byName[name] = source.get();
            ownSources.push_back(std::move(source));
        }
    }
    // emplace() leaves an existing entry alone, so a source made from the template keeps its name
    // against one of the host.
    for (const auto& [name, source] : hostSources)
        byName.emplace(name, source.get()); // offered even when the template does not declare it
}

// Puts a filtering view in front of each valid detail data set. A relation without a name is
// reported under the name of its detail.
void DataEnvironment::Impl::prepareRelations(Diagnostics& diagnostics)
{
    for (const Relation* relation : report.data()->relations()) {
        const QString name = relation->name().isEmpty() ? relation->detail : relation->name();
        const QStringList masterFields = fieldList(relation->masterFields);
        const QStringList detailFields = fieldList(relation->detailFields);
        QString problem;
        // Only the first problem found is reported. The existence checks also protect the byName[]
        // lookup below, which would otherwise insert a null pointer for an unknown name.
        if (!byName.count(relation->master))
            problem = QStringLiteral("hlavní datová sada „%1“ neexistuje").arg(relation->master);
        else if (!byName.count(relation->detail))
            problem = QStringLiteral("podřízená datová sada „%1“ neexistuje").arg(relation->detail);
        else if (relation->master == relation->detail)
            problem = QStringLiteral("datová sada nemůže být podřízená sama sobě");
        else if (masterFields.isEmpty() || masterFields.size() != detailFields.size())
            problem = QStringLiteral("zadejte stejný počet polí hlavní a podřízené sady (alespoň jedno)");
        else if (details.count(relation->detail))
            problem = QStringLiteral("datová sada „%1“ už je podřízená jiné vazbě").arg(relation->detail);
        if (!problem.isEmpty()) {
            diagnostics.error(FaultKind::Data, QStringLiteral("Vazba „%1“ je chybná: %2.").arg(name, problem), name);
            continue;
        }
        // The view wraps the source that byName holds now and then takes its place, so dataSet()
        // returns the view. In a chain where A is master of B and B of C, restricting C therefore
        // uses the current row of B's view, whichever relation is declared first.
        auto view = std::make_unique<RelationDetailSource>(*byName[relation->detail], name, masterFields, detailFields);
        details[relation->detail] = {view.get(), relation->master};
        byName[relation->detail] = view.get();
        ownSources.push_back(std::move(view));
    }
}

// The comparison is case-sensitive and something must follow the prefix: "SESTAVA_DB" is allowed,
// while "SESTAVA_" alone and "sestava_DB" are not.
bool isAllowedPasswordVariable(const QString& name)
{
    const QLatin1String prefix(passwordVariablePrefix);
    return name.startsWith(prefix) && name.size() > prefix.size();
}

// Report and password provider are not copied, so both must outlive the environment. The empty
// braces stand for the containers of Impl, in the order of their declaration.
DataEnvironment::DataEnvironment(const Report& report, QString templateFolder, PasswordProvider* passwords,
                                 TextResolver resolveText)
    : d(new Impl{report, std::move(templateFolder), passwords, std::move(resolveText), {}, {}, {}, {}, {}, {}})
{
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
DataEnvironment::~DataEnvironment() = default;

// A null source is ignored. Registering a name twice before prepare() keeps the later source.
void DataEnvironment::registerHostDataSet(QString name, std::unique_ptr<DataSource> source)
{
    if (source)
        d->pendingHostSources[std::move(name)] = std::move(source);
}

bool DataEnvironment::prepare(Diagnostics& diagnostics)
{
    d->reset();
    // A separate list, so that the result depends on errors of this call alone and not on those
    // the caller had gathered before. Warnings do not make it false.
    Diagnostics found;
    d->prepareConnections(found);
    d->prepareDataSets(found);
    d->prepareRelations(found);
    d->locate(found, diagnostics);
    return !found.hasErrors();
}

DataSource* DataEnvironment::dataSet(const QString& name) const
{
    const auto it = d->byName.find(name);
    return it == d->byName.end() ? nullptr : it->second;
}

void DataEnvironment::restrictToMaster(const QString& detail, Diagnostics& diagnostics)
{
    const auto it = d->details.find(detail);
    if (it == d->details.end())
        return;
    const auto& [view, master] = it->second;
    // The master is looked up at the time of the call, so it may itself be a view that was
    // restricted earlier. Nested relations should therefore be restricted from the outermost
    // master inwards.
    view->restrictTo(*d->byName.at(master), diagnostics);
}

} // namespace sestava::data
