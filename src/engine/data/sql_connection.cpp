/*
 * Opens a database connection through Qt SQL and words its failures in Czech. open() does the work
 * once: it checks the driver, registers the connection, lets configure() fill in the settings,
 * opens it and passes it to prepareOpened(). The first step that returns a message ends this
 * chain, and the message is kept for later callers. configure() also stores the host, user and
 * password state from which endpoint() and openFailure() build their texts.
 */
#include "data/sql_connection.h"

#include "data/sqlite_czech_collation.h"
#include "data/sqlite_read_only.h"

#include "model/data_items.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace sestava::data {

namespace {

using Driver = Connection::Driver;

// What differs between the drivers. The package name and the default port are used only in
// messages; a template without a port leaves the choice to the driver.
struct DriverInfo {
    QString qtName;
    QString debianPackage;
    int defaultPort;            // 0: not a network server
    QString connectTimeout;     // connect option that bounds the wait for an unreachable server
};

// Gives nullopt for a value outside the listed drivers. missingDriverMessage() reports that case
// first, which is why open() and the steps after it dereference the result without a check.
std::optional<DriverInfo> driverInfo(Driver driver)
{
    switch (driver) {
    case Driver::SQLite:
        return DriverInfo{QStringLiteral("QSQLITE"), QStringLiteral("libqt6sql6-sqlite"), 0, {}};
    case Driver::PostgreSQL:
        return DriverInfo{QStringLiteral("QPSQL"), QStringLiteral("libqt6sql6-psql"), 5432,
                          QStringLiteral("connect_timeout=15")};
    case Driver::ODBC:
        return DriverInfo{QStringLiteral("QODBC"), QStringLiteral("libqt6sql6-odbc"), 0,
                          QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15")};
    case Driver::MySQL:
        return DriverInfo{QStringLiteral("QMYSQL"), QStringLiteral("libqt6sql6-mysql"), 3306,
                          QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15")};
    }
    return std::nullopt;
}

QString uniqueQtName(const QString& connection)
{
    // Qt keeps connections in one registry for the whole process, and adding a name again replaces
    // the earlier connection. The counter keeps equally named connections apart, and being atomic
    // it gives threads different numbers.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("sestava-data-%1-%2").arg(++counter).arg(connection);
}

// The template's options, plus the connect timeout unless they set their own.
QString connectOptions(const QString& templateOptions, const QString& timeout)
{
    if (timeout.isEmpty())
        return templateOptions;
    // The option's name alone decides: a template with "connect_timeout=5" contains
    // "connect_timeout" and is returned as it is, while "sslmode=require" becomes
    // "connect_timeout=15;sslmode=require".
    const QString key = timeout.section(u'=', 0, 0);
    if (templateOptions.contains(key, Qt::CaseInsensitive))
        return templateOptions;
    return templateOptions.trimmed().isEmpty() ? timeout : timeout + u';' + templateOptions;
}

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles)
        if (text.contains(QLatin1String(needle), Qt::CaseInsensitive))
            return true;
    return false;
}

// Recognised by English phrases in the driver's text. Other wording ends in the general message of
// openFailure(), which quotes the driver.
bool isAuthenticationFailure(const QString& text)
{
    return containsAny(text, {"password authentication failed", "no password supplied", "access denied for user",
                              "authentication failed", "login failed"});
}

bool isUnreachable(const QString& text)
{
    return containsAny(text, {"connection refused", "could not connect", "can't connect", "timeout expired",
                              "timed out", "could not translate host name", "unknown mysql server host",
                              "no route to host", "network is unreachable"});
}

} // namespace

// Opens nothing yet. The definition is held by reference and the password provider by plain
// pointer, so both must outlive this object.
SqlConnection::SqlConnection(const Connection& definition, QString templateFolder, TextResolver resolveText,
                             PasswordProvider* passwords)
    : m_definition(definition)
    , m_name(definition.name())
    , m_qtName(uniqueQtName(definition.name()))
    , m_templateFolder(std::move(templateFolder))
    , m_resolveText(std::move(resolveText))
    , m_passwords(passwords)
{
}

SqlConnection::~SqlConnection()
{
    // Nothing is registered when open() was never called or found no driver.
    if (!QSqlDatabase::contains(m_qtName))
        return;
    {
        // The handle has to be gone before removeDatabase(), because Qt warns about a connection
        // still in use; hence the inner block. The `false` keeps the lookup from opening the
        // connection.
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
}

QString SqlConnection::resolved(const QString& text) const
{
    // The resolver is optional. Trimming makes a value of blanks count as empty in the checks that
    // follow.
    return (m_resolveText ? m_resolveText(text) : text).trimmed();
}

bool SqlConnection::checkDriver(Diagnostics& diagnostics) const
{
    const QString missing = missingDriverMessage();
    if (missing.isEmpty())
        return true;
    diagnostics.error(FaultKind::Data, missing, m_name);
    return false;
}

QString SqlConnection::missingDriverMessage() const
{
    const std::optional<DriverInfo> info = driverInfo(m_definition.driver);
    if (!info)
        return QStringLiteral("Připojení „%1“ má neznámý ovladač databáze. Zvolte SQLite, PostgreSQL, ODBC nebo MySQL.")
            .arg(m_name);
    if (QSqlDatabase::isDriverAvailable(info->qtName))
        return {};
    return QStringLiteral("Ovladač databáze %1 pro připojení „%2“ není k dispozici: chybí jeho zásuvný modul Qt SQL. "
                          "Nainstalujte jej (v Debianu balíček %3).")
        .arg(info->qtName, m_name, info->debianPackage);
}

bool SqlConnection::open(const QString& dataSet, Diagnostics& diagnostics)
{
    if (!m_tried) {
        // Set before the attempt, so a failure is not retried for the next data set, which would
        // otherwise wait out the connect timeout again.
        m_tried = true;
        m_failure = missingDriverMessage();
        if (m_failure.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::addDatabase(driverInfo(m_definition.driver)->qtName, m_qtName);
            m_failure = configure(db);
            if (m_failure.isEmpty() && !db.open())
                m_failure = openFailure(db);
            if (m_failure.isEmpty())
                m_failure = prepareOpened(db);
            db.setPassword(QString()); // needed only to log in
            // Stays false when prepareOpened() fails, even though the database itself did open;
            // the destructor then closes it.
            m_open = m_failure.isEmpty();
        }
    }
    if (!m_open)
        diagnostics.error(FaultKind::Data, m_failure, dataSet);
    return m_open;
}

QSqlDatabase SqlConnection::database() const
{
    // Does not open anything, so it is meant for use after open() has returned true.
    return QSqlDatabase::database(m_qtName, false);
}

bool SqlConnection::canStreamSideBySide() const
{
    return isSqlite();
}

bool SqlConnection::isSqlite() const
{
    return m_definition.driver == Driver::SQLite;
}

// Only fills in settings, which Qt applies when the connection is opened, so it has to run before
// db.open().
QString SqlConnection::configure(QSqlDatabase& db)
{
    const DriverInfo info = *driverInfo(m_definition.driver);
    const QString database = resolved(m_definition.database);
    if (m_definition.driver == Driver::SQLite) {
        if (database.isEmpty())
            return QStringLiteral("Připojení „%1“ nemá zadaný soubor databáze SQLite. "
                                  "Zadejte cestu k souboru (relativní cesta se počítá od složky šablony).")
                .arg(m_name);
        // An absolute path stays as it is; with the template in "/reports", "../data/a.db" becomes
        // "/data/a.db".
        const QString path = QDir::cleanPath(QDir(m_templateFolder).absoluteFilePath(database));
        const QFileInfo file(path);
        // A wrong path is caught here, where the message can name the full path that was tried.
        if (!file.exists())
            return QStringLiteral("Soubor databáze „%1“ neexistuje (připojení „%2“). "
                                  "Zkontrolujte cestu; relativní cesta se počítá od složky šablony.")
                .arg(QDir::toNativeSeparators(path), m_name);
        if (!file.isFile())
            return QStringLiteral("„%1“ není soubor databáze, ale složka (připojení „%2“). Zadejte cestu k souboru.")
                .arg(QDir::toNativeSeparators(path), m_name);
        db.setDatabaseName(path);
        // Reports only read; read-only also keeps SQLite from creating journal files next to the data.
        const QString options = m_definition.options.trimmed();
        db.setConnectOptions(options.isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                               : QStringLiteral("QSQLITE_OPEN_READONLY;") + options);
        return {};
    }

    // Kept as members because the failure messages need the resolved values after the attempt.
    m_host = resolved(m_definition.host);
    m_user = resolved(m_definition.user);
    m_database = database;
    db.setDatabaseName(database);
    if (!m_host.isEmpty())
        db.setHostName(m_host);
    if (m_definition.port > 0)
        db.setPort(m_definition.port);
    db.setUserName(m_user);
    m_passwordGiven = false;
    // Without a user name the provider is not asked. m_passwordGiven later decides whether a
    // refused login is reported as a wrong password or a missing one.
    if (!m_user.isEmpty() && m_passwords) {
        if (std::optional<QString> password = m_passwords->password(m_definition)) {
            db.setPassword(*password);
            m_passwordGiven = true;
        }
    }
    QString options = connectOptions(m_definition.options, info.connectTimeout);
    // Without a password of the report's the client library would send one
    // of its own sources (PGPASSWORD, MYSQL_PWD, a password file) to whatever
    // server the template names. Last, so that the template's options cannot
    // undo it.
    if (m_definition.driver == Driver::PostgreSQL && !m_passwordGiven)
        options += QStringLiteral(";password='';passfile=/dev/null");
    // The MySQL client takes MYSQL_PWD only for a missing password, not an empty one.
    if (m_definition.driver == Driver::MySQL && !m_passwordGiven)
        db.setPassword(QStringLiteral(""));
    db.setConnectOptions(options);
    return {};
}

QString SqlConnection::prepareOpened(const QSqlDatabase& db) const
{
    if (m_definition.driver != Driver::SQLite)
        return {};
    QString error;
    // The second call is made only if the first succeeded, so `error` belongs to the one that
    // failed.
    if (!addCzechCollation(db, error) || !allowOnlyReading(db, error))
        return QStringLiteral("Připojení „%1“: %2").arg(m_name, error);
    return {};
}

QString SqlConnection::endpoint() const
{
    if (m_definition.driver == Driver::ODBC)
        return QStringLiteral("„%1“").arg(m_database);
    // Follows what the connection most likely used: PostgreSQL without host and port is shown as
    // "localhost:5432".
    const int port = m_definition.port > 0 ? m_definition.port : driverInfo(m_definition.driver)->defaultPort;
    const QString host = m_host.isEmpty() ? QStringLiteral("localhost") : m_host;
    return port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host;
}

QString SqlConnection::openFailure(const QSqlDatabase& db) const
{
    // Line breaks in the driver's text are collapsed so that it fits into a single sentence.
    const QString driverText = db.lastError().text().simplified();
    // Tested before the unreachable case, so a text that matches both lists is reported as a login
    // problem.
    if (isAuthenticationFailure(driverText)) {
        if (m_passwordGiven)
            return QStringLiteral("Přihlášení k databázovému serveru %1 jako uživatel „%2“ selhalo: nesprávné jméno "
                                  "nebo heslo (připojení „%3“). Zkontrolujte heslo a zkuste to znovu.")
                .arg(endpoint(), m_user, m_name);
        QString message = QStringLiteral("Databázový server %1 vyžaduje heslo uživatele „%2“, ale žádné nebylo zadáno "
                                         "(připojení „%3“).")
                              .arg(endpoint(), m_user, m_name);
        if (!m_definition.passwordVariable.isEmpty())
            message += QStringLiteral(" Heslo lze předat v proměnné prostředí „%1“.").arg(m_definition.passwordVariable);
        return message;
    }
    if (isUnreachable(driverText))
        return QStringLiteral("Nelze se připojit k databázovému serveru %1: server neodpovídá nebo spojení odmítl "
                              "(připojení „%2“). Zkontrolujte, že server běží a že adresa a port jsou správné. "
                              "Ovladač hlásí: %3")
            .arg(endpoint(), m_name, driverText);
    return QStringLiteral("Připojení „%1“ k databázi se nezdařilo. Ovladač hlásí: %2").arg(m_name, driverText);
}

} // namespace sestava::data
