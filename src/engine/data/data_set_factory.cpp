/*
 * Makes the data source that fits the type of a data set item, after checking its settings.
 * makeDataSource() picks a maker by type; SQL makers look up their connection through the context,
 * and file makers pass FileDataSource a function that turns the file's bytes into a table. A
 * setting found wrong is reported under the item's name and gives a null pointer, so callers need
 * not report it again. No query is run and no file is parsed here.
 */
#include "data/data_set_factory.h"

#include "data/csv_reader.h"
#include "data/file_data_source.h"
#include "data/json_table.h"
#include "data/sql_connection.h"
#include "data/sql_placeholders.h"
#include "data/sql_query_source.h"
#include "data/sql_table_source.h"
#include "data/text_decoding.h"
#include "model/data_items.h"

namespace sestava::data {

namespace {

// Null means that the error has already been reported, so the makers just return. A blank name
// gets a message of its own, apart from a name the template does not have.
SqlConnection* namedConnection(const DataSetItem& item, const QString& name, const SourceContext& context,
                               Diagnostics& diagnostics)
{
    if (name.trimmed().isEmpty()) {
        diagnostics.error(FaultKind::Data, QStringLiteral("Datová sada nemá zadané připojení k databázi. Vyberte je."),
                          item.name());
        return nullptr;
    }
    SqlConnection* connection = context.connection(name);
    if (!connection)
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Datová sada odkazuje na připojení „%1“, které šablona nemá. Vyberte "
                                         "existující připojení.")
                              .arg(name),
                          item.name());
    return connection;
}

// Tests only for characters above 0x7f, not for spaces or punctuation: "mesic" passes, "měsíc"
// does not. An empty name passes.
bool isAsciiName(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

std::unique_ptr<DataSource> makeQuery(const SqlQueryDataSet& item, const SourceContext& context,
                                      Diagnostics& diagnostics)
{
    SqlConnection* connection = namedConnection(item, item.connection, context, diagnostics);
    if (!connection)
        return nullptr;
    if (item.sql.trimmed().isEmpty()) {
        diagnostics.error(FaultKind::Data, QStringLiteral("Dotaz datové sady je prázdný. Zadejte příkaz SELECT."),
                          item.name());
        return nullptr;
    }
    QStringList defined;
    for (const QueryParameter* parameter : item.childItems<QueryParameter>())
        defined.append(parameter->name());
    const QStringList used = sqlParameterNames(item.sql);
    // The loop goes on after an error, so one run reports all the wrong parameters of the query.
    // With "od" defined and a query using :od, :do and :měsíc, both "do" and "měsíc" are reported.
    bool fine = true;
    for (const QString& name : used) {
        if (!isAsciiName(name)) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Název parametru „:%1“ smí obsahovat jen písmena bez diakritiky, "
                                             "číslice a podtržítko. Přejmenujte jej.")
                                  .arg(name),
                              item.name());
            fine = false;
        } else if (!defined.contains(name)) {
            // Checked one way only: a parameter that is defined but not used by the query is no
            // error.
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Dotaz používá parametr „:%1“, který datová sada nemá. Přidejte parametr "
                                             "„%1“ s hodnotou nebo jej z dotazu odeberte.")
                                  .arg(name),
                              item.name());
            fine = false;
        }
    }
    if (!fine)
        return nullptr;
    // The source gets the names found in the SQL, not the list of defined parameters. The
    // connection is passed by reference and stays owned by the environment.
    return std::make_unique<SqlQuerySource>(item.name(), *connection, item.sql, used);
}

std::unique_ptr<DataSource> makeTable(const SqlTableDataSet& item, const SourceContext& context,
                                      Diagnostics& diagnostics)
{
    SqlConnection* connection = namedConnection(item, item.connection, context, diagnostics);
    if (!connection)
        return nullptr;
    if (item.table.trimmed().isEmpty()) {
        diagnostics.error(FaultKind::Data, QStringLiteral("Datová sada nemá zadanou tabulku. Vyberte ji."),
                          item.name());
        return nullptr;
    }
    // The order is passed on as it stands; an empty orderBy is not reported here.
    return std::make_unique<SqlTableSource>(item.name(), *connection, item.table, item.orderBy);
}

// One character, or "\t" for a tab that is hard to type.
std::optional<QChar> csvSeparator(const QString& text)
{
    // These are two typed characters, a backslash and a t; a real tab passes the next test as a
    // single character.
    if (text == QLatin1String("\\t"))
        return QChar(u'\t');
    // A quote or a line end already has a meaning of its own in the CSV parser and could not split
    // fields. Empty text is refused too, and so is a character outside the basic plane, which
    // takes two UTF-16 units.
    if (text.size() == 1 && text.at(0) != u'"' && text.at(0) != u'\n' && text.at(0) != u'\r')
        return text.at(0);
    return std::nullopt;
}

std::unique_ptr<DataSource> makeCsv(const CsvDataSet& item, const SourceContext& context, Diagnostics& diagnostics)
{
    const std::optional<QChar> separator = csvSeparator(item.separator);
    if (!separator) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Oddělovač „%1“ souboru CSV není platný. Zadejte jeden znak (např. „;“ nebo "
                                         "„,“) nebo \\t pro tabulátor.")
                              .arg(item.separator),
                          item.name());
        return nullptr;
    }
    // A blank setting means UTF-8. The name is checked now, so that a misspelled encoding is
    // reported while the template is being prepared and not only when the file is read.
    const QString encoding = item.encoding.trimmed().isEmpty() ? QStringLiteral("UTF-8") : item.encoding.trimmed();
    if (!isKnownEncoding(encoding)) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Kódování „%1“ souboru CSV není známé. Zadejte např. UTF-8 nebo "
                                         "windows-1250.")
                              .arg(encoding),
                          item.name());
        return nullptr;
    }
    const CsvFormat format{*separator, item.header};
    // Captures copies of the format and encoding, so the function does not depend on the item or
    // on locals of this call when it runs later. Decoding comes first because the parser works on
    // text; a failure of either step gives false with its reason in the error text.
    auto parse = [format, encoding](QByteArray bytes, CompactTable& table, QString& error) {
        QString text;
        if (!decodeText(bytes, encoding, text, error))
            return false;
        bytes = {}; // the text is all the rows need
        return readCsv(text, format, table, error);
    };
    return std::make_unique<FileDataSource>(item.name(), item.file, context.templateFolder, context.resolveText,
                                            parse);
}

// Takes no diagnostics, because nothing is checked at this point: a wrong path within the JSON can
// only show once the data is read, through the error text of the parse function.
std::unique_ptr<DataSource> makeJson(const JsonDataSet& item, const SourceContext& context)
{
    const QString path = item.path.trimmed();
    auto parse = [path](QByteArray bytes, CompactTable& table, QString& error) {
        return readJsonTable(bytes, path, table, error);
    };
    return std::make_unique<FileDataSource>(item.name(), item.file, context.templateFolder, context.resolveText,
                                            parse);
}

} // namespace

// Host data sets have no maker here and would end in the error below; the environment handles them
// before calling. The result belongs to the caller.
std::unique_ptr<DataSource> makeDataSource(const DataSetItem& item, const SourceContext& context,
                                           Diagnostics& diagnostics)
{
    if (const auto* query = qobject_cast<const SqlQueryDataSet*>(&item))
        return makeQuery(*query, context, diagnostics);
    if (const auto* table = qobject_cast<const SqlTableDataSet*>(&item))
        return makeTable(*table, context, diagnostics);
    if (const auto* csv = qobject_cast<const CsvDataSet*>(&item))
        return makeCsv(*csv, context, diagnostics);
    if (const auto* json = qobject_cast<const JsonDataSet*>(&item))
        return makeJson(*json, context);
    diagnostics.error(FaultKind::Data,
                      QStringLiteral("Datová sada je druhu „%1“, který tato verze neumí číst.").arg(item.elementName()),
                      item.name());
    return nullptr;
}

} // namespace sestava::data
