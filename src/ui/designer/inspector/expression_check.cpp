#include "designer/inspector/expression_check.h"

#include "model/data_items.h"
#include "model/report.h"
#include "script/script_engine.h"

#include <QHash>

namespace sestava::designer {

namespace {

// Every field of a data set the template defines is accepted: its columns
// are known only once the data is read.
class DictionaryFields : public script::FieldAccess {
public:
    // Keeps only a reference, so the report must outlive this object; here both live within a
    // single check.
    explicit DictionaryFields(const Report& report) : m_report(report) {}

    // Slots are numbered from 0 in order of first use, and a repeated name gets its earlier slot:
    // A.x, A.y, A.x give 0, 1, 0. A data set missing from the report gives -1, before anything is
    // stored.
    int fieldSlot(const QString& dataSet, const QString& field) override
    {
        if (!m_report.data()->dataSet(dataSet))
            return -1;
        const QString key = dataSet + u'.' + field;
        auto it = m_slots.constFind(key);
        if (it != m_slots.constEnd())
            return *it;
        const int slot = int(m_slots.size());
        m_slots.insert(key, slot);
        return slot;
    }
    // No record is loaded during a check, so every slot reads as an invalid value.
    QVariant fieldValue(int) const override { return {}; }

private:
    const Report& m_report;
    QHash<QString, int> m_slots;
};

} // namespace

Diagnostics checkExpression(const Report& report, const QString& text, ExpressionForm form, const QString& where)
{
    Diagnostics diagnostics;
    // Declared before the engine that is built on it, and so destroyed after it.
    DictionaryFields fields(report);
    script::ScriptEngine engine(fields);
    // Only the names matter here; the variables get no value.
    for (const Variable* variable : report.variables())
        engine.setVariable(variable->name(), QVariant());
    // A faulty report script is the script editor's business, not this expression's.
    Diagnostics scriptFaults;
    engine.loadScript(report.script, scriptFaults);
    // Filled by the compile and then dropped, as the check returns diagnostics alone.
    std::vector<script::AggregateUse> aggregates;
    if (form == ExpressionForm::Expression)
        engine.compile(text, where, diagnostics, &aggregates);
    else
        engine.compileText(text, where, diagnostics, &aggregates);
    return diagnostics;
}

Diagnostics checkScript(const Report& report, const QString& script)
{
    Diagnostics diagnostics;
    DictionaryFields fields(report);
    script::ScriptEngine engine(fields);
    for (const Variable* variable : report.variables())
        engine.setVariable(variable->name(), QVariant());
    // Checks the text passed in, not report.script, so a script can be tested before it is stored
    // in the report. Its faults are the result here, unlike in checkExpression.
    engine.loadScript(script, diagnostics);
    return diagnostics;
}

ExpressionNames expressionNames(const Report& report)
{
    ExpressionNames names;
    for (const Variable* variable : report.variables())
        names.variables << variable->name();
    // These two lists are fixed text: a name added here is offered in the picker but does not
    // become known to the engine. The parentheses are part of the entry and are inserted with it.
    names.builtIns = {QStringLiteral("Page"), QStringLiteral("TotalPages"), QStringLiteral("Line"),
                      QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Now")};
    names.functions = {QStringLiteral("SUM()"), QStringLiteral("COUNT()"), QStringLiteral("AVG()"),
                       QStringLiteral("MIN()"), QStringLiteral("MAX()"), QStringLiteral("IIF()"),
                       QStringLiteral("IsNull()"), QStringLiteral("FormatNumber()"),
                       QStringLiteral("FormatCurrency()"), QStringLiteral("FormatDate()"),
                       QStringLiteral("FormatDateTime()"), QStringLiteral("Str()"), QStringLiteral("Round()"),
                       QStringLiteral("Upper()"), QStringLiteral("Lower()"), QStringLiteral("Trim()"),
                       QStringLiteral("Left()"), QStringLiteral("Right()"), QStringLiteral("Copy()"),
                       QStringLiteral("Length()")};
    return names;
}

} // namespace sestava::designer
