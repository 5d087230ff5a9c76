#pragma once
// Small helpers for the data tests: building a template's data dictionary in
// code, answering password questions, reading a data source back, and the
// login checks every database server must pass.

#include "data/data_environment.h"
#include "model/data_items.h"
#include "model/report.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <optional>
#include <utility>

namespace sestava::test {

template <class T>
T* addItem(ReportItem* parent, const QString& name)
{
    auto* item = new T(parent);
    item->setName(name);
    return item;
}

inline Connection* addSqlite(Report& report, const QString& name, const QString& database)
{
    auto* connection = addItem<Connection>(report.data(), name);
    connection->driver = Connection::Driver::SQLite;
    connection->database = database;
    return connection;
}

// A connection `name` to a throw-away test server (PgServer, MysqlServer) at
// `port`, as the server's user, whose password the template would take from
// `passwordVariable`.
template <class Server>
Connection* addServerConnection(Report& report, const QString& name, Connection::Driver driver, const Server& server,
                                int port, const QString& passwordVariable)
{
    auto* connection = addItem<Connection>(report.data(), name);
    connection->driver = driver;
    connection->host = server.host();
    connection->port = port;
    connection->database = server.database();
    connection->user = server.user();
    connection->passwordVariable = passwordVariable;
    return connection;
}

// Gives every connection the same answer (nullopt: the user gave none) and
// remembers how often and for which connection it was asked.
class FakePasswords : public data::PasswordProvider {
public:
    explicit FakePasswords(std::optional<QString> answer) : m_answer(std::move(answer)) {}
    std::optional<QString> password(const Connection& connection) override
    {
        ++asked;
        askedFor = connection.name();
        return m_answer;
    }
    int asked = 0;
    QString askedFor;

private:
    std::optional<QString> m_answer;
};

inline SqlQueryDataSet* addQuery(Report& report, const QString& name, const QString& connection, const QString& sql,
                                 const QStringList& parameters = {})
{
    auto* query = addItem<SqlQueryDataSet>(report.data(), name);
    query->connection = connection;
    query->sql = sql;
    for (const QString& parameter : parameters)
        addItem<QueryParameter>(query, parameter);
    return query;
}

// Every row as "field=value|field=value", values through toString() and NULL as "∅".
inline QStringList readRows(data::DataSource& source)
{
    QStringList rows;
    for (bool more = source.first(); more; more = source.next()) {
        QStringList cells;
        for (int f = 0; f < source.fieldNames().size(); ++f) {
            const QVariant value = source.value(f);
            cells.append(source.fieldNames().at(f) + u'=' + (value.isNull() ? QStringLiteral("∅") : value.toString()));
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// One column of every row.
inline QVariantList readColumn(data::DataSource& source, const QString& field)
{
    QVariantList values;
    const int index = source.fieldIndex(field);
    for (bool more = source.first(); more; more = source.next())
        values.append(source.value(index));
    return values;
}

// Runs statements on a writable connection of its own (for building fixtures).
inline bool runSqlite(const QString& file, const QStringList& statements, QString* error = nullptr)
{
    bool fine = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        fine = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (fine && !query.exec(statement)) {
                fine = false;
                if (error)
                    *error = statement + QStringLiteral(": ") + query.lastError().text();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return fine;
}

// The cases of a failed login on connection `connection`, whose password the
// template takes from `passwordVariable`: a wrong password and none at all,
// each with the start of its message (%1: the port).
inline void addLoginFaultRows(const QString& connection, const QString& passwordVariable)
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<bool>("givePassword");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wrong password") << true
                                    << u"Přihlášení k databázovému serveru 127.0.0.1:%1 jako uživatel „sestava“ selhalo: "
                                       u"nesprávné jméno nebo heslo (připojení „"_s
                                           + connection + u"“)."_s;
    QTest::newRow("no password") << false
                                 << u"Databázový server 127.0.0.1:%1 vyžaduje heslo uživatele „sestava“, ale žádné "
                                    u"nebylo zadáno (připojení „"_s
                                        + connection + u"“). Heslo lze předat v proměnné prostředí „"_s
                                        + passwordVariable + u"“."_s;
}

// Opens two data sets Data and Dalsi on `connection` of `report`, where the
// login fails: the password is asked for once, both data sets report a data
// fault, the first starting with `expected`, and neither the given password
// nor the server's right one shows.
inline void checkLoginFaults(Report& report, const QString& connection, bool givePassword, const QString& expected,
                             const QString& rightPassword)
{
    using namespace Qt::StringLiterals;
    const QString wrong = u"spatne-heslo-42"_s;
    addQuery(report, u"Data"_s, connection, u"SELECT 1"_s);
    addQuery(report, u"Dalsi"_s, connection, u"SELECT 2"_s);
    FakePasswords passwords(givePassword ? std::optional<QString>(wrong) : std::nullopt);
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY(!environment.dataSet(u"Data"_s)->open({}, diagnostics));
    QVERIFY(!environment.dataSet(u"Dalsi"_s)->open({}, diagnostics));
    QCOMPARE(passwords.asked, 1); // a failed login is not retried for the second data set
    QCOMPARE(diagnostics.items().size(), size_t(2));
    QCOMPARE(diagnostics.items()[0].object, u"Data"_s);
    QCOMPARE(diagnostics.items()[1].object, u"Dalsi"_s);
    QCOMPARE(diagnostics.items()[0].kind, FaultKind::Data);
    QVERIFY2(diagnostics.items()[0].message.startsWith(expected), qPrintable(diagnostics.toString()));
    QVERIFY(!diagnostics.toString().contains(wrong));
    QVERIFY(!diagnostics.toString().contains(rightPassword));
}

// Opens a query over `connection` of `report` (set up for a closed port) and
// returns the diagnostic it gave; checks that a refused server is said so.
inline Diagnostic checkConnectionRefused(Report& report, const QString& connection, int closedPort,
                                         const QString& password)
{
    addQuery(report, QStringLiteral("Data"), connection, QStringLiteral("SELECT 1"));
    FakePasswords passwords(password);
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    [&] {
        QVERIFY(environment.prepare(diagnostics));
        QVERIFY(!environment.dataSet(QStringLiteral("Data"))->open({}, diagnostics));
    }();
    if (diagnostics.items().empty())
        return {};
    const Diagnostic d = diagnostics.items().front();
    [&] {
        QVERIFY2(d.message.startsWith(QStringLiteral("Nelze se připojit k databázovému serveru 127.0.0.1:%1: server "
                                                     "neodpovídá nebo spojení odmítl (připojení „%2“).")
                                          .arg(closedPort)
                                          .arg(connection)),
                 qPrintable(d.message));
    }();
    return d;
}

} // namespace sestava::test
