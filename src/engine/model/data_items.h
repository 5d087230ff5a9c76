#pragma once
// The data dictionary of a template: connections, data sets with their query
// parameters, and master-detail relations. These are definitions only; the
// data module opens and reads them.

#include "model/report_item.h"

#include <QString>

namespace sestava {

class Connection;
class DataSetItem;
class Relation;

class DataDictionary : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "data")
public:
    using ReportItem::ReportItem;
    std::vector<Connection*> connections() const { return childItems<Connection>(); }
    std::vector<DataSetItem*> dataSets() const { return childItems<DataSetItem>(); }
    std::vector<Relation*> relations() const { return childItems<Relation>(); }
    Connection* connection(const QString& name) const;
    DataSetItem* dataSet(const QString& name) const;
    bool acceptsChild(const ReportItem& child) const override;
};

// A database connection. It never stores a password: the password comes from
// the host when the report runs (a prompt, the key ring, or the environment
// variable named by passwordVariable in batch runs).
class Connection : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "connection")
public:
    enum class Driver { SQLite, PostgreSQL, ODBC, MySQL };
    Q_ENUM(Driver)
    Q_PROPERTY(Driver driver MEMBER driver NOTIFY changed)
    // SQLite: a file path, relative to the template's folder; may hold [expression]
    // inserts (e.g. "[db]" taken from a report variable). Others: the database name.
    Q_PROPERTY(QString database MEMBER database NOTIFY changed)
    Q_PROPERTY(QString host MEMBER host NOTIFY changed)
    Q_PROPERTY(int port MEMBER port NOTIFY changed)
    Q_PROPERTY(QString user MEMBER user NOTIFY changed)
    Q_PROPERTY(QString passwordVariable MEMBER passwordVariable NOTIFY changed)
    Q_PROPERTY(QString options MEMBER options NOTIFY changed)

    using ReportItem::ReportItem;
    Driver driver = Driver::SQLite;
    QString database;
    QString host;
    int port = 0;
    QString user;
    QString passwordVariable;
    QString options; // driver connect options, "KEY=VALUE;..."
};

// Base of every data set kind. Children: QueryParameter.
class DataSetItem : public ReportItem {
    Q_OBJECT
    Q_PROPERTY(QString filter MEMBER filter NOTIFY changed)
public:
    using ReportItem::ReportItem;
    QString filter; // expression; rows for which it is false are skipped
    bool acceptsChild(const ReportItem& child) const override;
};

// An SQL query; named parameters ":name" are always bound, never spliced.
class SqlQueryDataSet : public DataSetItem {
    Q_OBJECT
    Q_CLASSINFO("element", "query")
    Q_CLASSINFO("elementProperties", "sql")
    Q_PROPERTY(QString connection MEMBER connection NOTIFY changed)
    // Stored as the text of an <sql> element.
    Q_PROPERTY(QString sql MEMBER sql NOTIFY changed)
public:
    using DataSetItem::DataSetItem;
    QString connection;
    QString sql;
};

// A whole table of a connection, optionally ordered.
class SqlTableDataSet : public DataSetItem {
    Q_OBJECT
    Q_CLASSINFO("element", "table")
    Q_PROPERTY(QString connection MEMBER connection NOTIFY changed)
    Q_PROPERTY(QString table MEMBER table NOTIFY changed)
    Q_PROPERTY(QString orderBy MEMBER orderBy NOTIFY changed) // comma-separated column names
public:
    using DataSetItem::DataSetItem;
    QString connection;
    QString table;
    QString orderBy;
};

// A CSV file relative to the template's folder; the first row names the fields.
class CsvDataSet : public DataSetItem {
    Q_OBJECT
    Q_CLASSINFO("element", "csv")
    Q_PROPERTY(QString file MEMBER file NOTIFY changed)
    Q_PROPERTY(QString separator MEMBER separator NOTIFY changed)
    Q_PROPERTY(QString encoding MEMBER encoding NOTIFY changed)
    Q_PROPERTY(bool header MEMBER header NOTIFY changed)
public:
    using DataSetItem::DataSetItem;
    QString file;
    QString separator = QStringLiteral(";");
    QString encoding = QStringLiteral("UTF-8");
    bool header = true;
};

// A JSON file relative to the template's folder: an array of objects, found
// at `path` ("" for the top level, "a.b" for nested members).
class JsonDataSet : public DataSetItem {
    Q_OBJECT
    Q_CLASSINFO("element", "json")
    Q_PROPERTY(QString file MEMBER file NOTIFY changed)
    Q_PROPERTY(QString path MEMBER path NOTIFY changed)
public:
    using DataSetItem::DataSetItem;
    QString file;
    QString path;
};

// A data set the host program feeds (user data set, or a bound model);
// the template only names it.
class HostDataSet : public DataSetItem {
    Q_OBJECT
    Q_CLASSINFO("element", "hostData")
public:
    using DataSetItem::DataSetItem;
};

// A named parameter of a query (":name"), its value from an expression
// (a report variable, a field of the master data set, a literal).
class QueryParameter : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "parameter")
    Q_PROPERTY(QString expression MEMBER expression NOTIFY changed)
public:
    using ReportItem::ReportItem;
    QString expression;
};

// Master-detail by key: detail rows whose detailFields equal the current
// master row's masterFields (comma-separated, pairwise).
class Relation : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "relation")
    Q_PROPERTY(QString master MEMBER master NOTIFY changed)
    Q_PROPERTY(QString masterFields MEMBER masterFields NOTIFY changed)
    Q_PROPERTY(QString detail MEMBER detail NOTIFY changed)
    Q_PROPERTY(QString detailFields MEMBER detailFields NOTIFY changed)
public:
    using ReportItem::ReportItem;
    QString master;
    QString masterFields;
    QString detail;
    QString detailFields;
};

} // namespace sestava
