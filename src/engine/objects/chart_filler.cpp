/*
 * Gathers a chart's data, hands it with the evaluated titles and look to the installed renderer,
 * and places the returned drawing on the page. Compiling decides the source: a data set name
 * creates a reader, and no reader means the fixed values are used. Each fill recompiles first if
 * the object changed, then reads, renders and places. A failure at any of these stages leaves an
 * error mark in the chart's box instead of the drawing.
 */
#include "objects/chart_filler.h"

#include "data/data_source.h"
#include "objects/chart_object.h"
#include "objects/chart_renderer.h"
#include "objects/chart_values.h"
#include "objects/drawing_output.h"
#include "objects/frame_output.h"
#include "objects/object_fault.h"
#include "objects/text_look.h"

namespace sestava {

ChartFiller::ChartFiller(const ChartObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_chart(object)
{
    compile(compiler);
}

void ChartFiller::report(FillCompiler& compiler, FaultKind kind, const QString& message)
{
    // Fills and rows can repeat a fault, so each distinct message is passed on once until the
    // object changes.
    if (m_reported.contains(message))
        return;
    m_reported.insert(message);
    compiler.diagnostics().add(objectFault(m_chart, kind, message));
}

void ChartFiller::compile(FillCompiler& compiler)
{
    // Both are reset because this also runs after an edit: an old reader would otherwise remain
    // when the data set name has been cleared.
    m_broken = false;
    m_reader.reset();
    m_title = compiler.compileText(m_chart.title, m_chart, "title");
    m_categoryTitle = compiler.compileText(m_chart.categoryAxisTitle, m_chart, "categoryAxisTitle");
    m_valueTitle = compiler.compileText(m_chart.valueAxisTitle, m_chart, "valueAxisTitle");
    m_valueFields = chartList(m_chart.valueFields);
    const QString dataSet = m_chart.dataSet.trimmed();
    if (dataSet.isEmpty())
        return;
    if (m_valueFields.isEmpty()) {
        report(compiler, FaultKind::Template,
               QStringLiteral("Graf nemá pole hodnot. Vyplňte valueFields (názvy polí oddělené středníkem)."));
        // There is no reader at this point, which would otherwise select the fixed values. The
        // flag makes fill stop before readData, so a chart with a data set never falls back to
        // them.
        m_broken = true;
        return;
    }
    m_reader.emplace();
    if (!m_reader->compile(dataSet, m_chart, compiler))
        m_broken = true;
}

std::optional<ChartData> ChartFiller::readData(FillContext& context)
{
    // No reader means that no data set is named. The parser gives the number of the first line it
    // could not use for the message, and the missing result then leads to the error mark.
    if (!m_reader) {
        int badLine = 0;
        std::optional<ChartData> data =
            parseFixedValues(m_chart.categories, m_chart.values, m_chart.decimals, &badLine);
        if (!data)
            report(context.compiler, FaultKind::Template,
                   QStringLiteral("Řádek %1 pevných hodnot grafu obsahuje něco jiného než čísla. Zapište ho jako "
                                  "„Název: 1; 2,5; 3“.")
                       .arg(badLine));
        return data;
    }
    if (!m_reader->open(context, m_chart))
        return std::nullopt;
    const data::DataSource& source = m_reader->source();
    QStringList missing;
    // Collects missing names instead of stopping at the first, so that one message can list them
    // all. The -1 it returns for them is never used as a column, because the function returns
    // before reading rows.
    auto column = [&](const QString& name) {
        const int i = source.fieldIndex(name);
        if (i < 0)
            missing.append(name);
        return i;
    };
    const QString categoryName = m_chart.categoryField.trimmed();
    const QString seriesName = m_chart.seriesField.trimmed();
    // Here -1 means that the field is not set, which is allowed; a field that is set but not found
    // is also recorded as missing.
    const int categoryColumn = categoryName.isEmpty() ? -1 : column(categoryName);
    const int seriesColumn = seriesName.isEmpty() ? -1 : column(seriesName);
    std::vector<int> valueColumns;
    // Keeps the columns in step with m_valueFields, so one index serves for both the column and
    // the series name.
    for (const QString& name : m_valueFields)
        valueColumns.push_back(column(name));
    if (!missing.isEmpty()) {
        report(context.compiler, FaultKind::Data,
               QStringLiteral("Pole „%1“ v datové sadě „%2“ není; graf se vytiskne bez dat. Sada má pole: %3.")
                   .arg(missing.join(QStringLiteral("“, „")), source.name(),
                        source.fieldNames().join(QStringLiteral(", "))));
        return std::nullopt;
    }
    ChartSums sums;
    int row = 0;
    for (bool more = m_reader->first(context); more; more = m_reader->next(context)) {
        ++row;
        // Without a category field each row becomes its own category, numbered from 1.
        const QString category = categoryColumn >= 0 ? source.value(categoryColumn).toString() : QString::number(row);
        // With a series field, each of its values is a series of the first value field.
        const std::size_t fields = seriesColumn >= 0 ? 1 : valueColumns.size();
        for (std::size_t f = 0; f < fields; ++f) {
            const QVariant value = source.value(valueColumns[f]);
            const std::optional<double> number = chartNumber(value);
            if (!number) {
                // A null is skipped silently, as a gap in the data; other values that are not
                // numbers are reported. Neither is added as zero.
                if (!value.isNull())
                    report(context.compiler, FaultKind::Data,
                           QStringLiteral("Pole „%1“ má hodnotu „%2“, která není číslo; graf ji vynechá.")
                               .arg(m_valueFields[qsizetype(f)], value.toString()));
                continue;
            }
            // Rows with the same series and category meet in one sum: rows "A" 2 and "A" 3 of one
            // value field give 5 for "A". With a series field, the row's value of that field names
            // the series instead.
            sums.add(seriesColumn >= 0 ? source.value(seriesColumn).toString() : m_valueFields[qsizetype(f)],
                     category, *number);
        }
    }
    return sums.take(m_chart.decimals);
}

void ChartFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged()) {
        // Cleared before compiling, so a fault that is still there after the edit is reported
        // again and the messages from compile stay remembered.
        m_reported.clear();
        compile(context.compiler);
    }
    // Set before the early returns, because the error mark needs the box too.
    out.box = m_chart.geometry();
    if (m_broken) {
        addErrorMark(out.box, m_chart.name(), out.items);
        return;
    }
    std::optional<ChartData> data = readData(context);
    if (!data) {
        addErrorMark(out.box, m_chart.name(), out.items);
        return;
    }
    ChartSpec spec;
    spec.size = out.box.size();
    spec.type = m_chart.chartType;
    spec.legend = m_chart.legend;
    spec.theme = m_chart.theme;
    spec.title = context.script.evaluateText(m_title, {});
    spec.categoryAxisTitle = context.script.evaluateText(m_categoryTitle, {});
    spec.valueAxisTitle = context.script.evaluateText(m_valueTitle, {});
    spec.valueLabels = m_chart.valueLabels;
    spec.decimals = m_chart.decimals;
    spec.font = toFontKey(m_chart.font);
    // A name that is not a colour is reported and left out; the chart is still drawn with the
    // remaining colours.
    for (const QString& name : chartList(m_chart.colors)) {
        const QColor color = QColor::fromString(name);
        if (color.isValid())
            spec.colors.push_back(color.rgba());
        else
            report(context.compiler, FaultKind::Template,
                   QStringLiteral("Barva „%1“ grafu není barva; zapište ji jako #rrggbb.").arg(name));
    }
    spec.data = std::move(*data);

    ChartRenderer* renderer = chartRenderer();
    // This text is the reason given when no renderer is installed, since render is then not called
    // and cannot supply one.
    QString error = QStringLiteral("program, který sestavu připravuje, grafy kreslit neumí");
    std::optional<render::RecordedDrawing> drawing = renderer ? renderer->render(spec, &error) : std::nullopt;
    if (!drawing) {
        report(context.compiler, FaultKind::Data,
               QStringLiteral("Graf nelze nakreslit: %1. Objekt se vytiskne prázdný s chybovou značkou.").arg(error));
        addErrorMark(out.box, m_chart.name(), out.items);
        return;
    }
    placeDrawing(*drawing, out.box, m_chart.name(), context.compiler, out.items);
    // Added after the drawing so that the frame's lines lie over it. The invalid colour means no
    // fill, which would otherwise cover the chart.
    if (hasFrameOrFill(m_chart.frame, QColor()))
        out.items.emplace_back(frameItem(m_chart.frame, QColor(), out.box, m_chart.name()));
}

} // namespace sestava
