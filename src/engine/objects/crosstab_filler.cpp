/*
 * Prints a cross-table in stages: compile() checks the settings and gathers the look, read() feeds
 * the data set's rows into a table of keys and values, and fill() sorts that table, lays it out in
 * slices and renders them. The layout stays in m_layout because split() later cuts the output by
 * the same slices and renders the remainder from them. A table with a broken setting prints empty,
 * as does one whose data cannot be read.
 */
#include "objects/crosstab_filler.h"

#include "data/data_source.h"
#include "objects/crosstab_object.h"
#include "objects/text_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sestava {

namespace {

// Slack for comparing positions that were summed in different orders.
constexpr double epsilon = 0.001; // mm

CrossTabCellLook cellLook(const QFont& font, const QColor& color, const QColor& fill, TextObject::HAlign align)
{
    CrossTabCellLook look;
    look.font = toFontKey(font);
    look.flags = runFlags(font);
    // The colour is stored as a plain QRgb, but the fill stays a QColor because an invalid one
    // means no fill of its own.
    look.color = color.rgba();
    look.fill = fill;
    look.align = toLayout(align);
    return look;
}

// The name as the data set spells it, or empty when it has no such field.
QString knownField(const QStringList& known, const QString& name)
{
    for (const QString& field : known) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return {};
}

DataSetTexts readerTexts(const QString& table)
{
    DataSetTexts texts;
    // The subject is completed here; the placeholders in the other texts stay open for the data
    // set and band names.
    texts.subject = QStringLiteral("Křížová tabulka „%1“: ").arg(table);
    texts.unknown = QStringLiteral("čte datovou sadu „%1“, která v šabloně není. Opravte název datové sady.");
    texts.walked = QStringLiteral(
        "čte datovou sadu „%1“, kterou prochází pásmo „%2“, zatímco se tabulka tiskne; otevřít ji znovu by pásmu "
        "ztratilo jeho řádek. Dejte tabulce vlastní datovou sadu (třeba s parametrem z řádku pásma).");
    texts.unopened = QStringLiteral("datovou sadu „%1“ se nepodařilo otevřít; tabulka se vytiskne prázdná.");
    return texts;
}

} // namespace

CrossTabFiller::CrossTabFiller(const CrossTabObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_table(object)
{
    compile(compiler);
}

void CrossTabFiller::fault(Diagnostics& diagnostics, FaultKind kind, const QString& message) const
{
    Diagnostic d;
    d.kind = kind;
    // One arg() call fills both places, so a percent sign in the message or the name is left as it
    // is.
    d.message = QStringLiteral("Křížová tabulka „%1“: %2").arg(m_table.name(), message);
    d.object = m_table.name();
    d.line = m_table.sourcePosition().line;
    d.column = m_table.sourcePosition().column;
    diagnostics.add(std::move(d));
}

void CrossTabFiller::compile(FillCompiler& compiler)
{
    const CrossTabObject& t = m_table;
    // Stays true through the early returns below; the last line clears it when no fault was found.
    m_broken = true;
    // Lets a changed table report missing fields again.
    m_reportedData = false;
    m_layout = CrossTabLayout();
    m_look = CrossTabLook();
    m_look.object = t.name();
    m_look.rowFields = CrossTabObject::fieldList(t.rowFields);
    m_look.columnFields = CrossTabObject::fieldList(t.columnFields);
    m_look.header = cellLook(t.headerFont, t.headerColor, t.headerFill, t.headerAlign);
    m_look.cell = cellLook(t.cellFont, t.cellColor, t.cellFill, t.cellAlign);
    // Copied after the cell look is complete, so totals differ from cells in nothing but a valid
    // fill of their own.
    m_look.total = m_look.cell;
    if (t.totalFill.isValid())
        m_look.total.fill = t.totalFill;
    m_look.frame = t.frame;
    m_look.format.kind = toFormatKind(t.format);
    m_look.format.pattern = t.formatString;
    m_look.totalCaption = t.totalCaption;
    m_look.width = t.width;
    // Sizes are kept at 1 mm or more; the layout divides by the column width to find how many
    // columns fit.
    m_look.rowHeaderWidth = std::max(1.0, t.rowHeaderWidth);
    m_look.columnWidth = std::max(1.0, t.columnWidth);
    m_look.rowHeight = std::max(1.0, t.rowHeight);
    m_look.rowTotals = t.rowTotals;
    m_look.columnTotals = t.columnTotals;

    Diagnostics& diagnostics = compiler.diagnostics();
    const QString dataSet = t.dataSet.trimmed();
    if (dataSet.isEmpty()) {
        fault(diagnostics, FaultKind::Template,
              QStringLiteral("nemá datovou sadu. Vyberte ve vlastnosti dataSet sadu, ze které tabulka čte."));
        return;
    }
    // Faults from here on are collected instead of returning at once, so one check can name
    // several.
    bool ok = true;
    if (m_look.rowFields.isEmpty() || m_look.columnFields.isEmpty()) {
        fault(diagnostics, FaultKind::Template,
              QStringLiteral("nemá pole řádků nebo sloupců. Vyplňte rowFields i columnFields (názvy polí "
                             "oddělené středníkem)."));
        ok = false;
    }
    // Counting is the one aggregate that works without a value field, as read() then supplies a 1
    // for each row.
    if (t.valueField.trimmed().isEmpty() && t.aggregate != CrossTabObject::Aggregate::Count) {
        fault(diagnostics, FaultKind::Template,
              QStringLiteral("nemá pole hodnot. Vyplňte valueField, nebo zvolte počet (Count)."));
        ok = false;
    }
    m_reader = DataSetReader(readerTexts(t.name()));
    // Without a compiled reader there is no source to ask for fields, so the table stays broken.
    if (!m_reader.compile(dataSet, t, compiler))
        return;
    // Where the data set can tell its fields without running, a wrong name
    // is found by the check; otherwise the fill finds it.
    const QStringList known = m_reader.source().describeFields();
    // An empty list means the fields are not known yet, so nothing can be called missing; read()
    // then looks them up in the opened set.
    if (!known.isEmpty()) {
        QStringList wanted = m_look.rowFields + m_look.columnFields;
        if (!t.valueField.trimmed().isEmpty())
            wanted.append(t.valueField.trimmed());
        for (const QString& name : wanted) {
            if (knownField(known, name).isEmpty()) {
                fault(diagnostics, FaultKind::Template,
                      QStringLiteral("pole „%1“ v datové sadě „%2“ není. Sada má pole: %3.")
                          .arg(name, dataSet, known.join(QStringLiteral(", "))));
                ok = false;
            }
        }
    }
    m_broken = !ok;
}

bool CrossTabFiller::read(FillContext& context, CrossTabTable& table)
{
    if (!m_reader.open(context, m_table))
        return false;
    const data::DataSource& source = m_reader.source();
    const QStringList rowFields = m_look.rowFields;
    const QStringList columnFields = m_look.columnFields;
    std::vector<int> rowColumns;
    std::vector<int> columnColumns;
    QStringList missing;
    // Notes a missing name and goes on, so that one diagnostic lists them all.
    const auto column = [&](const QString& name) {
        const int i = source.fieldIndex(name);
        if (i < 0)
            missing.append(name);
        return i;
    };
    for (const QString& name : rowFields)
        rowColumns.push_back(column(name));
    for (const QString& name : columnFields)
        columnColumns.push_back(column(name));
    const QString valueName = m_table.valueField.trimmed();
    const int valueColumn = valueName.isEmpty() ? -1 : column(valueName);
    if (!missing.isEmpty()) {
        // The table may print once per row of a band, so the fault is reported the first time
        // only, until the next compile.
        if (!m_reportedData) {
            fault(context.compiler.diagnostics(), FaultKind::Data,
                  QStringLiteral("pole „%1“ v datové sadě „%2“ není; tabulka se vytiskne prázdná. Sada má pole: %3.")
                      .arg(missing.join(QStringLiteral("“, „")), source.name(),
                           source.fieldNames().join(QStringLiteral(", "))));
        }
        m_reportedData = true;
        return false;
    }
    // Sized once and refilled for every row; the order of the parts follows rowFields and
    // columnFields.
    CrossKey rowKey(rowColumns.size());
    CrossKey columnKey(columnColumns.size());
    // COUNT without a value field counts rows.
    const QVariant one(1);
    // The values belong to the reader's current row, so key and value are read before next(). An
    // empty set skips the loop and still counts as read.
    for (bool more = m_reader.first(context); more; more = m_reader.next(context)) {
        for (std::size_t i = 0; i < rowColumns.size(); ++i)
            rowKey[i] = source.value(rowColumns[i]);
        for (std::size_t i = 0; i < columnColumns.size(); ++i)
            columnKey[i] = source.value(columnColumns[i]);
        table.add(rowKey, columnKey, valueColumn >= 0 ? source.value(valueColumn) : one);
    }
    return true;
}

void CrossTabFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    const QRectF box = m_table.geometry();
    out.box = box;
    // Dropped before the checks, so split() cannot cut slices left from an earlier fill when this
    // one prints nothing.
    m_layout = CrossTabLayout();
    if (m_broken)
        return;
    CrossTabTable table(m_table.aggregate);
    if (!read(context, table))
        return;
    // Sorting must precede the layout, which merges equal neighbouring headings.
    table.sort(m_table.rowSort, m_table.columnSort);
    m_layout = layOutCrossTab(table, m_look, context.compiler.prepared());
    // Replaces out.box by the table's real size.
    renderCrossTab(m_layout, 0, box.topLeft(), out);
    // Negative when the table is shorter than its object: a box of 30 mm and a table of 42 mm give
    // 12, a table of 20 mm gives -10.
    out.growth = out.box.height() - box.height();
}

void CrossTabFiller::split(ObjectOutput& out, double at, ObjectOutput& rest) const
{
    // The part in `out` began at the slice whose top in the whole table is
    // its cutAway; the cut is at the top of one of the slices after it.
    const auto& slices = m_layout.slices;
    const auto begins = std::find_if(slices.begin(), slices.end(), [&](const CrossTabSlice& s) {
        return std::abs(s.top - out.cutAway) < epsilon;
    });
    // With no match the part is taken to begin at the first slice.
    const std::size_t first = begins == slices.end() ? 0 : std::size_t(begins - slices.begin());
    const std::vector<double> tops = partTops(m_layout, first);
    // At least one slice stays in this part. With a header of 5 mm, rows of 5 mm and a cut at 10,
    // tops 0, 5, 10 move the cut to slice 2, the second row.
    std::size_t cut = first + 1;
    while (cut < slices.size() && tops[cut - first] < at - epsilon)
        ++cut;
    const QPointF origin = out.box.topLeft();
    // Items are absolute while the cut is measured from the part's top, hence the subtraction.
    // Those of the slices from the cut on begin at or below it and go.
    std::erase_if(out.items, [&](const page::Item& item) {
        return std::visit([](const auto& i) { return i.box.top(); }, item) - origin.y() >= at - epsilon;
    });
    out.box.setHeight(at);
    // This part is finished, so it keeps no cut points or offset.
    out.splitPoints.clear();
    out.firstSplit = 0;
    out.cutAway = 0.0;
    rest.visible = out.visible;
    // Rendered anew instead of moving the erased items, because the remainder starts with the
    // block's header and repeated row labels again.
    if (cut < slices.size())
        renderCrossTab(m_layout, cut, origin, rest);
    else
        rest.visible = false;
}

} // namespace sestava
