/*
 * Runs one data set on its own and walks the rows that pass its filter. compile() must succeed
 * first: it finds the set's index and turns filter and parameters into expression ids. A read then
 * goes open(), first() and next() until one returns false, with values taken from source(). Both
 * stepping methods hand their result to passes(), which moves on until the filter accepts a row.
 */
#include "objects/data_set_reader.h"

#include "data/data_source.h"
#include "fill/row_fields.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_object.h"
#include "objects/enclosing_bands.h"
#include "objects/object_fault.h"

namespace sestava {

DataSetReader::DataSetReader(DataSetTexts texts)
    : m_texts(std::move(texts))
{
}

bool DataSetReader::compile(const QString& dataSet, const ReportObject& object, FillCompiler& compiler)
{
    // Clears what an earlier compile left, so the reader can be compiled again; with m_reported
    // reset, a failed open is reported anew.
    m_parameters.clear();
    m_filter = -1;
    m_reported = false;
    m_fields = compiler.fields();
    m_set = m_fields ? m_fields->dataSetIndex(dataSet) : -1;
    if (m_set < 0) {
        compiler.diagnostics().add(
            objectFault(object, FaultKind::Template, m_texts.subject + m_texts.unknown.arg(dataSet)));
        return false;
    }
    if (const Band* band = bandWalking(object, dataSet)) {
        compiler.diagnostics().add(objectFault(object, FaultKind::Template,
                                               m_texts.subject + m_texts.walked.arg(dataSet, band->name())));
        return false;
    }
    const DataDictionary* dictionary = compiler.report().data();
    const DataSetItem* item = dictionary ? dictionary->dataSet(dataSet) : nullptr;
    if (!item)
        return true; // a data set the host program offers
    if (!item->filter.trimmed().isEmpty())
        m_filter = compiler.compile(item->filter, *item, "filter");
    for (const QueryParameter* parameter : item->childItems<QueryParameter>()) {
        // A blank parameter keeps its entry with id -1, and open() passes it as an invalid
        // QVariant, so the source still gets its name.
        const script::ExprId id = parameter->expression.trimmed().isEmpty()
            ? -1
            : compiler.compile(parameter->expression, *parameter, "expression");
        m_parameters.emplace_back(parameter->name(), id);
    }
    return true;
}

bool DataSetReader::open(FillContext& context, const ReportObject& object)
{
    data::DataSource& source = this->source();
    data::ParameterValues parameters;
    for (const auto& [name, expr] : m_parameters)
        parameters[name] = expr >= 0 ? context.script.evaluate(expr) : QVariant();
    Diagnostics opening;
    // Fields are bound only for a filter, which reads them through m_fields; without one, opening
    // the source is enough.
    if (source.open(parameters, opening) && (m_filter < 0 || m_fields->bind(m_set, opening)))
        return true;
    // The source's own messages go ahead of the summary; on later failures both are dropped.
    if (!m_reported) {
        Diagnostics& diagnostics = context.compiler.diagnostics();
        diagnostics.append(opening);
        diagnostics.add(
            objectFault(object, FaultKind::Data, m_texts.subject + m_texts.unopened.arg(source.name())));
    }
    m_reported = true;
    return false;
}

data::DataSource& DataSetReader::source() const
{
    return *m_fields->source(m_set);
}

bool DataSetReader::passes(FillContext& context, bool more)
{
    data::DataSource& source = this->source();
    // A stopped script ends the walk as if the rows had run out.
    while (more && !context.script.stopped()) {
        if (m_filter < 0)
            return true;
        // The filter reads the fields loaded here; without this it would judge a row by an earlier
        // one's values.
        m_fields->load(m_set);
        if (context.script.evaluateCondition(m_filter))
            return true;
        more = source.next();
    }
    return false;
}

bool DataSetReader::first(FillContext& context)
{
    return passes(context, source().first());
}

bool DataSetReader::next(FillContext& context)
{
    return passes(context, source().next());
}

} // namespace sestava
