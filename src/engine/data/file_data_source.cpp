/*
 * Resolves a file path, hands the file's bytes to the given parser and serves the resulting table
 * through a row cursor. Both open() and describeFields() go through load(), and once either has
 * succeeded m_loaded keeps the file from being read again. A failed load leaves m_loaded false, so
 * the next call tries afresh. m_row is -1 before the first row and equals the row count after the
 * last.
 */
#include "data/file_data_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sestava::data {

FileDataSource::FileDataSource(QString name, QString file, QString templateFolder, TextResolver resolveText,
                               Parser parser)
    : m_name(std::move(name))
    , m_file(std::move(file))
    , m_templateFolder(std::move(templateFolder))
    , m_resolveText(std::move(resolveText))
    , m_parser(std::move(parser))
{
}

bool FileDataSource::open(const ParameterValues&, Diagnostics& diagnostics)
{
    m_row = -1;
    return m_loaded || load(diagnostics);
}

QStringList FileDataSource::describeFields()
{
    // The file is read once anyway; reading it now only comes first.
    Diagnostics ignored; // open() reports the same failure
    return m_loaded || load(ignored) ? m_table.fields : QStringList();
}

bool FileDataSource::load(Diagnostics& diagnostics)
{
    // Without a resolver the text is used as written. Trimming makes a path of nothing but spaces
    // count as missing.
    const QString spec = (m_resolveText ? m_resolveText(m_file) : m_file).trimmed();
    if (spec.isEmpty()) {
        diagnostics.error(FaultKind::Data, QStringLiteral("Datová sada nemá zadaný soubor s daty. Zadejte jeho cestu."),
                          m_name);
        return false;
    }
    // absoluteFilePath() returns an absolute path unchanged, so only a relative one starts at the
    // template's folder.
    const QString path = QDir::cleanPath(QDir(m_templateFolder).absoluteFilePath(spec));
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Soubor s daty „%1“ neexistuje. Zkontrolujte cestu; relativní cesta se "
                                         "počítá od složky šablony.")
                              .arg(shown),
                          m_name);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Soubor s daty „%1“ nelze otevřít: %2").arg(shown, file.errorString()), m_name);
        return false;
    }
    QString error;
    if (!m_parser(file.readAll(), m_table, error)) {
        // The parser may have filled part of the table before it failed; clearing it keeps
        // fieldNames() empty.
        m_table = {};
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Soubor s daty „%1“ nelze načíst – %2.").arg(shown, error),
                          m_name);
        return false;
    }
    m_loaded = true;
    return true;
}

bool FileDataSource::first()
{
    m_row = 0;
    return m_loaded && m_row < m_table.rowCount();
}

bool FileDataSource::next()
{
    // At the end m_row stays at rowCount(), so further calls keep returning false.
    if (!m_loaded || m_row >= m_table.rowCount())
        return false;
    ++m_row;
    return m_row < m_table.rowCount();
}

bool FileDataSource::seek(qsizetype row)
{
    if (!m_loaded || row < 0 || row >= m_table.rowCount())
        return false;
    m_row = row;
    return true;
}

QVariant FileDataSource::value(int field) const
{
    if (field >= m_table.fields.size())
        return {};
    return m_table.value(m_row, field);
}

} // namespace sestava::data
