/*
 * Evaluates compiled expressions and holds the state they read. Fields, variables, aggregates and
 * built-in values are answered straight from C++; a Script expression gets its arguments
 * converted, then runs in the JS engine under the watchdog. Text and conditions are built on that
 * one evaluate(). A fault yields an invalid QVariant and goes to the diagnostics given to
 * setDiagnostics, so these should be set before the fill starts evaluating.
 */
#include "script/script_engine_impl.h"

#include "script/js_values.h"
#include "script/value_conversion.h"

namespace sestava::script {

ScriptEngine::Impl::Impl(FieldAccess& access) : fields(access)
{
    QString error;
    // A failure is just recorded here, since a constructor has no diagnostics to write to.
    // `helpers` is declared before `engine` and so is destroyed after it, which the JS functions
    // that hold it rely on.
    helpersReady = installHelpers(engine, helpers, error);
    helpersError = error;
    objectGuard = makeObjectGuard(engine);
    catchingCall = makeCatchingCall(engine);
    bool ok = false;
    const int memoryLimitMb = qEnvironmentVariableIntValue("SESTAVA_SCRIPT_MEMORY_MB", &ok);
    // An unset variable, text that is not a number, zero and negative numbers all leave the
    // watchdog's own default in place.
    if (ok && memoryLimitMb > 0)
        watchdog.setMemoryLimitMb(memoryLimitMb);
}

// Fixes the moment at the first read unless the fill has set it, so Date, Time and Now agree on
// every row even if the fill runs past midnight.
const QDateTime& ScriptEngine::Impl::started()
{
    if (!state.started.isValid())
        state.started = QDateTime::currentDateTime();
    return state.started;
}

QVariant ScriptEngine::Impl::builtInValue(BuiltIn builtIn)
{
    switch (builtIn) {
    case BuiltIn::Page: return state.page;
    case BuiltIn::TotalPages: return state.totalPages;
    case BuiltIn::Line: return state.line;
    case BuiltIn::Date: return started().date();
    case BuiltIn::Time: return started().time();
    case BuiltIn::Now: return started();
    }
    return {};
}

QJSValue ScriptEngine::Impl::builtInScriptValue(BuiltIn builtIn)
{
    switch (builtIn) {
    case BuiltIn::Page: return QJSValue(state.page);
    case BuiltIn::TotalPages: return QJSValue(state.totalPages);
    case BuiltIn::Line: return QJSValue(state.line);
    case BuiltIn::Date:
    case BuiltIn::Time:
    case BuiltIn::Now:
        break;
    }
    // The Date objects are made once for a start moment, not for every row. The comparison is
    // needed because state() lets the fill put in another `started`.
    if (scriptDatesFor != started() || scriptNow.isUndefined()) {
        scriptDatesFor = started();
        // A start at 14:30 gives 00:00 of the same day here and 14:30 in scriptNow, which serves
        // both Time and Now.
        scriptToday = engine.toScriptValue(QDateTime(scriptDatesFor.date(), QTime(0, 0)));
        scriptNow = engine.toScriptValue(scriptDatesFor);
    }
    return builtIn == BuiltIn::Date ? scriptToday : scriptNow;
}

QJSValue ScriptEngine::Impl::argumentValue(const ValueSource& source)
{
    switch (source.kind) {
    case ValueSource::Kind::Field:
        return toScriptValue(engine, fields.fieldValue(source.slot));
    case ValueSource::Kind::Aggregate:
        return toScriptValue(engine, aggregateValues[size_t(source.slot)]);
    case ValueSource::Kind::BuiltIn:
        return builtInScriptValue(source.builtIn);
    }
    return {};
}

QVariant ScriptEngine::Impl::evaluate(ExprId id)
{
    // Covers -1 from a failed compile, so callers can pass such an id on and get an empty result.
    if (id < 0 || size_t(id) >= expressions.size())
        return {};
    Expression& e = expressions[size_t(id)];
    switch (e.kind) {
    case Expression::Kind::Field:
        return fields.fieldValue(e.source.slot);
    case Expression::Kind::Variable:
        return variables.value(e.variable);
    case Expression::Kind::Aggregate:
        return aggregateValues[size_t(e.source.slot)];
    case Expression::Kind::BuiltIn:
        return builtInValue(e.source.builtIn);
    case Expression::Kind::Script:
        break;
    }
    // argumentValues must already have one entry per argument, as indexing does not grow the list.
    // The data is read before enter(), outside the time the watchdog measures.
    for (size_t i = 0; i < e.arguments.size(); ++i)
        e.argumentValues[qsizetype(i)] = argumentValue(e.arguments[i]);
    QVariant value;
    QString error;
    bool failed = false;
    const Interruption interruption = enter([&] {
        const QJSValue result = e.function.call(e.argumentValues);
        failed = result.isError();
        if (failed)
            error = result.toString();
        else
            value = fromScriptValue(result);
    });
    // An interruption discards the value even when the conversion had finished.
    if (interruption != Interruption::None || failed) {
        reportEvaluationError(e, error, interruption);
        return {};
    }
    return value;
}

QString ScriptEngine::Impl::memoryLimitText() const
{
    return QStringLiteral("skripty sestavy zabraly víc než %1 MB paměti (mez nastavuje proměnná prostředí "
                          "SESTAVA_SCRIPT_MEMORY_MB)")
        .arg(watchdog.memoryLimitMb());
}

void ScriptEngine::Impl::reportEvaluationError(Expression& e, const QString& error, Interruption interruption)
{
    // An expression that fails on a thousand rows is reported for the first one. Cancel returns
    // before the flag is set, so it does not use up that one report.
    if (e.reported || interruption == Interruption::Cancel)
        return;
    e.reported = true;
    Diagnostic d;
    d.severity = Severity::Error;
    d.kind = FaultKind::Template;
    d.object = e.where;
    switch (interruption) {
    case Interruption::Timeout:
        d.message = QStringLiteral("Výraz „%1“ běžel déle než %2 ms a byl přerušen; zkontrolujte v něm cykly.")
                        .arg(e.text)
                        .arg(watchdog.timeoutMs());
        break;
    case Interruption::Memory:
        d.message = QStringLiteral("Výraz „%1“ byl přerušen, protože %2; zkontrolujte, co skript ukládá do proměnných.")
                        .arg(e.text, memoryLimitText());
        break;
    case Interruption::None:
    // Cancel has returned above; it is listed to keep the switch complete.
    case Interruption::Cancel:
        // Both texts go in with a single arg() call, so a "%2" within the expression stays as
        // written.
        d.message = QStringLiteral("Výraz „%1“ nelze vyhodnotit: %2. Zkontrolujte výraz a data, která čte.")
                        .arg(e.text, error);
        break;
    }
    reportRuntime(std::move(d));
}

void ScriptEngine::Impl::reportRuntime(Diagnostic d)
{
    if (runtime)
        runtime->add(std::move(d));
}

ScriptEngine::ScriptEngine(FieldAccess& fields) : d(std::make_unique<Impl>(fields)) {}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::setVariable(const QString& name, const QVariant& value)
{
    // Kept twice: `variables` answers plain references without JS, and variablesInScript is the
    // baseline syncVariables() compares with.
    d->variables.insert(name, value);
    const QJSValue inScript = toScriptValue(d->engine, value);
    d->variablesInScript.insert(name, inScript);
    // A setter the script put on the global runs here.
    d->enter([&] { d->engine.globalObject().setProperty(name, inScript); });
}

QVariant ScriptEngine::variable(const QString& name) const
{
    // What a script assigned shows here after the sync that ends loadScript and callHandler;
    // evaluate() does not sync.
    return d->variables.value(name);
}

QVariant ScriptEngine::evaluate(ExprId id)
{
    return d->evaluate(id);
}

QString ScriptEngine::evaluateText(const CompiledText& text, const DisplayFormat& format)
{
    if (text.parts.size() == 1) {
        const CompiledText::Part& part = text.parts.front();
        return part.expr < 0 ? part.literal : formatValue(d->evaluate(part.expr), format);
    }
    QString out;
    // The format applies to each insert by itself and not to the literals around it. A text
    // without parts gives an empty string.
    for (const CompiledText::Part& part : text.parts)
        out += part.expr < 0 ? part.literal : formatValue(d->evaluate(part.expr), format);
    return out;
}

bool ScriptEngine::evaluateCondition(ExprId id, bool whenEmpty)
{
    if (id < 0)
        return whenEmpty;
    const QVariant value = d->evaluate(id);
    if (isEmptyValue(value))
        return whenEmpty;
    if (const auto truth = truthFrom(value))
        return *truth;
    // Reached when truthFrom() has no answer: a string is then true if it has characters, and a
    // value of another type is true.
    return value.typeId() != QMetaType::QString || !value.toString().isEmpty();
}

void ScriptEngine::setAggregateValue(int slot, const QVariant& value)
{
    if (slot < 0)
        return;
    // Slots may arrive in any order: slot 3 on an empty vector grows it to four, and 0 to 2 hold
    // invalid values until set.
    if (size_t(slot) >= d->aggregateValues.size())
        d->aggregateValues.resize(size_t(slot) + 1);
    d->aggregateValues[size_t(slot)] = value;
}

FillState& ScriptEngine::state()
{
    // A live reference: changes reach built-in values at the next evaluation, but the JS globals
    // not until setPageGlobals() runs.
    return d->state;
}

void ScriptEngine::setDiagnostics(Diagnostics* diagnostics)
{
    // Not owned, so it must outlive the evaluation; null turns runtime reports off.
    d->runtime = diagnostics;
}

void ScriptEngine::setTimeoutMs(int ms)
{
    d->watchdog.setTimeoutMs(ms);
}

void ScriptEngine::setMemoryLimitMb(int mb)
{
    d->watchdog.setMemoryLimitMb(mb);
}

void ScriptEngine::setCancelFlag(const std::atomic<bool>* cancel)
{
    d->watchdog.setCancelFlag(cancel);
}

bool ScriptEngine::stopped() const
{
    return d->stopped;
}

} // namespace sestava::script
