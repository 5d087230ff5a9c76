#pragma once
// One database connection of a template, opened through Qt SQL under a name
// no other environment uses, on first use. SQLite files are opened
// read-only, read through a bounded memory map and know the collation
// `czech`; a password is asked for only where the server needs one and is
// dropped once the connection is open.

#include "data/data_environment.h"

#include <QSqlDatabase>
#include <QString>

namespace sestava::data {

class SqlConnection {
public:
    SqlConnection(const Connection& definition, QString templateFolder, TextResolver resolveText,
                  PasswordProvider* passwords);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString name() const { return m_name; }

    // Whether Qt has the driver plugin; a diagnostic says what to install.
    bool checkDriver(Diagnostics& diagnostics) const;

    // Opens the connection on the first call; later calls give the same
    // result. `dataSet` names the data set that needs it, for the message.
    bool open(const QString& dataSet, Diagnostics& diagnostics);
    QSqlDatabase database() const;

    // Whether several forward-only results may be read at once (a master
    // and its details). SQLite streams each result on its own; the server
    // drivers stream only one result per connection and drop the others.
    bool canStreamSideBySide() const;
    bool isSqlite() const;

private:
    // Each returns the Czech reason of a failure, empty when there is none.
    QString missingDriverMessage() const;
    QString configure(QSqlDatabase& db);
    QString openFailure(const QSqlDatabase& db) const;
    QString prepareOpened(const QSqlDatabase& db) const; // SQLite: memory map, Czech collation

    QString resolved(const QString& text) const;
    QString endpoint() const; // "host:port" (or the ODBC data source) for messages

    const Connection& m_definition;
    QString m_name;
    QString m_qtName;
    QString m_templateFolder;
    TextResolver m_resolveText;
    PasswordProvider* m_passwords;
    bool m_tried = false;
    bool m_open = false;
    bool m_passwordGiven = false;
    QString m_host;
    QString m_user;
    QString m_database;
    QString m_failure; // repeated for every data set that needs the failed connection
};

} // namespace sestava::data
