#pragma once
// A data set read from a file (CSV, JSON) relative to the template's folder:
// read and parsed at the first open(), then kept; later opens only rewind.

#include "data/data_environment.h"
#include "data/compact_table.h"

#include <QByteArray>

#include <functional>

namespace sestava::data {

class FileDataSource final : public DataSource {
public:
    // Turns the file's bytes into rows; false with the reason and its place in
    // `error`. The bytes are its own, to drop once it no longer needs them.
    using Parser = std::function<bool(QByteArray bytes, CompactTable& table, QString& error)>;

    // `file` may hold [inserts], resolved at the first open().
    FileDataSource(QString name, QString file, QString templateFolder, TextResolver resolveText, Parser parser);

    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_table.fields; }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    QStringList describeFields() override;
    void close() override { m_row = -1; }
    bool first() override;
    bool next() override;
    QVariant value(int field) const override;
    int rowCount() const override { return m_loaded ? int(m_table.rowCount()) : -1; }
    bool canSeek() const override { return m_loaded; }
    bool seek(qsizetype row) override;

private:
    bool load(Diagnostics& diagnostics);

    QString m_name;
    QString m_file;
    QString m_templateFolder;
    TextResolver m_resolveText;
    Parser m_parser;
    CompactTable m_table;
    bool m_loaded = false;
    qsizetype m_row = -1;
};

} // namespace sestava::data
