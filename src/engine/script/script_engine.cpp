#include "script/script_engine.h"

#include "script/expression_rewriter.h"
#include "script/js_values.h"
#include "script/script_helpers.h"
#include "script/script_watchdog.h"
#include "script/text_inserts.h"
#include "script/value_conversion.h"

#include <QHash>
#include <QJSEngine>
#include <QMetaProperty>
#include <QSet>

#include <algorithm>

namespace sestava::script {

bool CompiledText::isConstant() const
{
    return std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.expr < 0; });
}

bool CompiledText::usesTotalPages() const
{
    return std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.totalPages; });
}

namespace {

const QString kScriptFile = QStringLiteral("sestava-skript");
const QString kScriptObject = QStringLiteral("skript");

// 1-based line and column within an expression or a text object's text.
struct Position {
    int line = 1;
    int column = 1;
};

Position positionIn(const QString& text, qsizetype offset, Position origin)
{
    Position p = origin;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text.at(i) == u'\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

QString placeText(Position p, bool multiLine)
{
    if (multiLine)
        return QStringLiteral(" (řádek %1, sloupec %2)").arg(p.line).arg(p.column);
    return QStringLiteral(" (sloupec %1)").arg(p.column);
}

struct Expression {
    enum class Kind { Field, Variable, Aggregate, BuiltIn, Script };
    Kind kind = Kind::Script;
    ValueSource source; // Field, Aggregate, BuiltIn
    QString variable;
    QJSValue function;
    std::vector<ValueSource> arguments;
    QJSValueList argumentValues; // reused for every call
    QString text;
    QString where;
    bool reported = false;
};

} // namespace

struct ScriptEngine::Impl final : RewriteContext {
    explicit Impl(FieldAccess& access) : fields(access)
    {
        QString error;
        helpersReady = installHelpers(engine, helpers, error);
        helpersError = error;
        objectGuard = makeObjectGuard(engine);
    }

    // RewriteContext
    int fieldSlot(const QString& dataSet, const QString& field) override
    {
        return fields.fieldSlot(dataSet, field);
    }
    bool isScriptName(const QString& name) const override
    {
        return engine.globalObject().hasProperty(name);
    }
    ExprId compileAggregateArgument(qsizetype begin, qsizetype end) override
    {
        const Frame outer = *frame;
        return compileAt(outer.source->mid(begin, end - begin), positionIn(*outer.source, begin, outer.origin),
                         outer.multiLine, *outer.where, *outer.diagnostics, nullptr, true);
    }
    int newAggregateSlot() override
    {
        aggregateValues.emplace_back();
        return int(aggregateValues.size() - 1);
    }

    ExprId compileAt(const QString& source, Position origin, bool multiLine, const QString& where,
                     Diagnostics& diagnostics, std::vector<AggregateUse>* aggregates, bool insideAggregate);
    ExprId add(Expression expression);
    void compileError(Diagnostics& diagnostics, const QString& where, Position at, bool multiLine,
                      const QString& message);

    QVariant evaluate(ExprId id);
    QJSValue argumentValue(const ValueSource& source);
    QVariant builtInValue(BuiltIn builtIn);
    QJSValue builtInScriptValue(BuiltIn builtIn);
    const QDateTime& started();
    void reportEvaluationError(Expression& e, const QJSValue& error, bool interrupted);

    void syncVariables();
    void setPageGlobals();
    void reportRuntime(Diagnostic d);

    struct Frame {
        const QString* source;
        Position origin;
        bool multiLine;
        const QString* where;
        Diagnostics* diagnostics;
    };

    FieldAccess& fields;
    NativeHelpers helpers;
    QJSEngine engine;
    ScriptWatchdog watchdog{engine};
    bool helpersReady = false;
    QString helpersError;
    QJSValue objectGuard;

    std::vector<Expression> expressions;
    std::vector<QVariant> aggregateValues;
    QHash<QString, QVariant> variables;
    QHash<QString, QJSValue> variablesInScript; // as last set, to see what a script changed
    QHash<QString, QJSValue> exposed;
    FillState state;
    Diagnostics* runtime = nullptr;
    QSet<QString> reportedRuntime;
    const Frame* frame = nullptr;

    QDateTime scriptDatesFor;
    QJSValue scriptToday;
    QJSValue scriptNow;
};

ExprId ScriptEngine::Impl::add(Expression expression)
{
    expressions.push_back(std::move(expression));
    return ExprId(expressions.size() - 1);
}

void ScriptEngine::Impl::compileError(Diagnostics& diagnostics, const QString& where, Position at,
                                      bool multiLine, const QString& message)
{
    Diagnostic d;
    d.severity = Severity::Error;
    d.kind = FaultKind::Template;
    QString text = message;
    if (text.endsWith(u'.'))
        text.chop(1);
    d.message = text + placeText(at, multiLine) + u'.';
    d.object = where;
    d.line = at.line;
    d.column = at.column;
    diagnostics.add(std::move(d));
}

ExprId ScriptEngine::Impl::compileAt(const QString& source, Position origin, bool multiLine,
                                     const QString& where, Diagnostics& diagnostics,
                                     std::vector<AggregateUse>* aggregates, bool insideAggregate)
{
    if (!helpersReady) {
        compileError(diagnostics, where, origin, multiLine,
                     QStringLiteral("Vestavěné funkce výrazů se nepodařilo připravit (%1); "
                                    "nahlaste to prosím jako chybu programu").arg(helpersError));
        return -1;
    }
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty()) {
        compileError(diagnostics, where, origin, multiLine,
                     QStringLiteral("Výraz je prázdný; napište výraz, nebo závorky [] odstraňte"));
        return -1;
    }
    if (variables.contains(trimmed)) {
        Expression e;
        e.kind = Expression::Kind::Variable;
        e.variable = trimmed;
        e.text = trimmed;
        e.where = where;
        return add(std::move(e));
    }

    const ScanResult scan = scanExpression(source);
    if (!scan.ok) {
        compileError(diagnostics, where, positionIn(source, scan.errorOffset, origin), multiLine,
                     scan.errorMessage);
        return -1;
    }
    const Frame current{&source, origin, multiLine, &where, &diagnostics};
    const Frame* outer = frame;
    frame = &current;
    RewrittenExpression rewritten = rewriteExpression(source, scan.tokens, *this, insideAggregate);
    frame = outer;
    if (!rewritten.ok) {
        if (!rewritten.errorMessage.isEmpty())
            compileError(diagnostics, where, positionIn(source, rewritten.errorOffset, origin), multiLine,
                         rewritten.errorMessage);
        return -1;
    }
    if (!rewritten.aggregates.empty() && !aggregates) {
        compileError(diagnostics, where, origin, multiLine,
                     QStringLiteral("Agregační funkce (SUM, COUNT, AVG, MIN, MAX) zde použít nelze; "
                                    "patří do textu v pásu, který data sčítá"));
        return -1;
    }

    Expression e;
    e.text = trimmed;
    e.where = where;
    if (rewritten.singleReference) {
        e.source = rewritten.arguments.front();
        switch (e.source.kind) {
        case ValueSource::Kind::Field: e.kind = Expression::Kind::Field; break;
        case ValueSource::Kind::Aggregate: e.kind = Expression::Kind::Aggregate; break;
        case ValueSource::Kind::BuiltIn: e.kind = Expression::Kind::BuiltIn; break;
        }
    } else {
        QStringList parameters;
        for (size_t i = 0; i < rewritten.arguments.size(); ++i)
            parameters << argumentName(int(i));
        // The expression starts on line 1 of the program; the wrapper is line 0.
        const QString program = QStringLiteral("(function(") + parameters.join(u',')
                                + QStringLiteral(") { return (\n") + rewritten.body + QStringLiteral("\n); })");
        watchdog.begin();
        const QJSValue function = engine.evaluate(program, where, 0);
        const bool interrupted = watchdog.end();
        if (function.isError() || !function.isCallable()) {
            // The engine names no column; a fault found only at the closing
            // wrapper (an incomplete "1 +") belongs to the expression's last line.
            const int lines = int(source.count(u'\n')) + 1;
            const int line = std::clamp(function.property(QStringLiteral("lineNumber")).toInt(), 1, lines);
            Position at = origin;
            if (line > 1)
                at = Position{origin.line + line - 1, 1};
            const QString reason = interrupted ? QStringLiteral("překlad trval příliš dlouho")
                                               : function.toString();
            compileError(diagnostics, where, at, multiLine,
                         QStringLiteral("Výraz „%1“ nelze přeložit: %2; opravte jeho zápis").arg(trimmed, reason));
            return -1;
        }
        e.kind = Expression::Kind::Script;
        e.function = function;
        e.arguments = std::move(rewritten.arguments);
        e.argumentValues = QJSValueList(qsizetype(e.arguments.size()));
    }
    if (aggregates)
        aggregates->insert(aggregates->end(), rewritten.aggregates.begin(), rewritten.aggregates.end());
    return add(std::move(e));
}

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
    if (scriptDatesFor != started() || scriptNow.isUndefined()) {
        scriptDatesFor = started();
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
    for (size_t i = 0; i < e.arguments.size(); ++i)
        e.argumentValues[qsizetype(i)] = argumentValue(e.arguments[i]);
    watchdog.begin();
    const QJSValue result = e.function.call(e.argumentValues);
    const bool interrupted = watchdog.end();
    if (result.isError()) {
        reportEvaluationError(e, result, interrupted);
        return {};
    }
    return fromScriptValue(result);
}

void ScriptEngine::Impl::reportEvaluationError(Expression& e, const QJSValue& error, bool interrupted)
{
    if (e.reported)
        return;
    e.reported = true;
    Diagnostic d;
    d.severity = Severity::Error;
    d.kind = FaultKind::Template;
    d.object = e.where;
    if (interrupted) {
        d.message = QStringLiteral("Výraz „%1“ běžel déle než %2 ms a byl přerušen; zkontrolujte v něm cykly.")
                        .arg(e.text)
                        .arg(watchdog.timeoutMs());
    } else {
        d.message = QStringLiteral("Výraz „%1“ nelze vyhodnotit: %2. Zkontrolujte výraz a data, která čte.")
                        .arg(e.text, error.toString());
    }
    reportRuntime(std::move(d));
}

void ScriptEngine::Impl::reportRuntime(Diagnostic d)
{
    if (runtime)
        runtime->add(std::move(d));
}

void ScriptEngine::Impl::syncVariables()
{
    const QJSValue global = engine.globalObject();
    for (auto it = variablesInScript.begin(); it != variablesInScript.end(); ++it) {
        const QJSValue now = global.property(it.key());
        if (now.strictlyEquals(it.value()))
            continue;
        it.value() = now;
        variables[it.key()] = fromScriptValue(now);
    }
}

void ScriptEngine::Impl::setPageGlobals()
{
    QJSValue global = engine.globalObject();
    global.setProperty(QStringLiteral("Page"), state.page);
    global.setProperty(QStringLiteral("TotalPages"), state.totalPages);
    global.setProperty(QStringLiteral("Line"), state.line);
}

ScriptEngine::ScriptEngine(FieldAccess& fields) : d(std::make_unique<Impl>(fields)) {}

ScriptEngine::~ScriptEngine() = default;

bool ScriptEngine::loadScript(const QString& script, Diagnostics& diagnostics)
{
    if (script.trimmed().isEmpty())
        return true;
    d->setPageGlobals();
    d->watchdog.begin();
    const QJSValue result = d->engine.evaluate(script, kScriptFile, 1);
    const bool interrupted = d->watchdog.end();
    d->syncVariables();
    if (!result.isError())
        return true;
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Error;
    diagnostic.kind = FaultKind::Template;
    diagnostic.object = kScriptObject;
    if (interrupted) {
        diagnostic.message = QStringLiteral("Skript sestavy běžel při spuštění déle než %1 ms a byl přerušen; "
                                            "zkontrolujte v něm cykly.")
                                 .arg(d->watchdog.timeoutMs());
    } else {
        diagnostic.line = result.property(QStringLiteral("lineNumber")).toInt();
        diagnostic.message = QStringLiteral("Skript sestavy nelze spustit, chyba na řádku %1: %2. Opravte skript.")
                                 .arg(diagnostic.line)
                                 .arg(result.toString());
    }
    diagnostics.add(std::move(diagnostic));
    return false;
}

void ScriptEngine::setVariable(const QString& name, const QVariant& value)
{
    d->variables.insert(name, value);
    const QJSValue inScript = toScriptValue(d->engine, value);
    d->variablesInScript.insert(name, inScript);
    d->engine.globalObject().setProperty(name, inScript);
}

QVariant ScriptEngine::variable(const QString& name) const
{
    return d->variables.value(name);
}

void ScriptEngine::exposeObject(const QString& name, QObject* object)
{
    QJSValue global = d->engine.globalObject();
    if (!object) {
        d->exposed.remove(name);
        global.deleteProperty(name);
        return;
    }
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    const QMetaObject* meta = object->metaObject();
    QJSValue names = d->engine.newArray(uint(meta->propertyCount()));
    for (int i = 0; i < meta->propertyCount(); ++i)
        names.setProperty(quint32(i), QString::fromLatin1(meta->property(i).name()));
    const QJSValue guarded = d->objectGuard.call({d->engine.newQObject(object), names});
    d->exposed.insert(name, guarded);
    global.setProperty(name, guarded);
}

ExprId ScriptEngine::compile(const QString& expression, const QString& where, Diagnostics& diagnostics,
                             std::vector<AggregateUse>* aggregates)
{
    return d->compileAt(expression, Position{}, expression.contains(u'\n'), where, diagnostics, aggregates,
                        false);
}

CompiledText ScriptEngine::compileText(const QString& text, const QString& where, Diagnostics& diagnostics,
                                       std::vector<AggregateUse>* aggregates)
{
    CompiledText compiled;
    const bool multiLine = text.contains(u'\n');
    const TextSplit split = splitInserts(text);
    if (!split.ok) {
        d->compileError(diagnostics, where, positionIn(text, split.errorOffset, Position{}), multiLine,
                        QStringLiteral("Vložený výraz začínající „[“ není uzavřen „]“; doplňte „]“, "
                                       "nebo pro znak „[“ v textu napište „[[“"));
        compiled.parts.push_back(CompiledText::Part{text, -1, false});
        return compiled;
    }
    for (const TextPiece& piece : split.pieces) {
        if (!piece.insert) {
            compiled.parts.push_back(CompiledText::Part{piece.text, -1, false});
            continue;
        }
        const ExprId id = d->compileAt(piece.text, positionIn(text, piece.offset, Position{}), multiLine, where,
                                       diagnostics, aggregates, false);
        if (id < 0)
            continue;
        bool totalPages = false;
        const Expression& e = d->expressions[size_t(id)];
        const auto isTotal = [](const ValueSource& s) {
            return s.kind == ValueSource::Kind::BuiltIn && s.builtIn == BuiltIn::TotalPages;
        };
        if (e.kind == Expression::Kind::BuiltIn)
            totalPages = isTotal(e.source);
        else if (e.kind == Expression::Kind::Script)
            totalPages = std::any_of(e.arguments.begin(), e.arguments.end(), isTotal);
        compiled.parts.push_back(CompiledText::Part{QString(), id, totalPages});
    }
    return compiled;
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
    return value.typeId() != QMetaType::QString || !value.toString().isEmpty();
}

void ScriptEngine::setAggregateValue(int slot, const QVariant& value)
{
    if (slot < 0)
        return;
    if (size_t(slot) >= d->aggregateValues.size())
        d->aggregateValues.resize(size_t(slot) + 1);
    d->aggregateValues[size_t(slot)] = value;
}

FillState& ScriptEngine::state()
{
    return d->state;
}

bool ScriptEngine::callHandler(const QString& function, const QString& senderName)
{
    const QJSValue handler = d->engine.globalObject().property(function);
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Error;
    diagnostic.kind = FaultKind::Template;
    diagnostic.object = senderName;
    if (!handler.isCallable()) {
        diagnostic.message = QStringLiteral("Obsluha „%1“ ve skriptu sestavy neexistuje; doplňte do skriptu "
                                            "funkci %1, nebo obsluhu u objektu zrušte.")
                                 .arg(function);
    } else {
        d->setPageGlobals();
        d->watchdog.begin();
        const QJSValue result = handler.callWithInstance(d->exposed.value(senderName),
                                                         {QJSValue(senderName)});
        const bool interrupted = d->watchdog.end();
        d->syncVariables();
        if (!result.isError())
            return true;
        if (interrupted) {
            diagnostic.message = QStringLiteral("Obsluha „%1“ běžela déle než %2 ms a byla přerušena; "
                                                "zkontrolujte ve skriptu cykly.")
                                     .arg(function)
                                     .arg(d->watchdog.timeoutMs());
        } else if (result.property(QStringLiteral("fileName")).toString().endsWith(kScriptFile)) {
            diagnostic.line = result.property(QStringLiteral("lineNumber")).toInt();
            diagnostic.message = QStringLiteral("Obsluha „%1“ skončila chybou na řádku %2 skriptu: %3. "
                                                "Opravte skript.")
                                     .arg(function)
                                     .arg(diagnostic.line)
                                     .arg(result.toString());
        } else {
            diagnostic.message = QStringLiteral("Obsluha „%1“ skončila chybou: %2. Opravte skript.")
                                     .arg(function, result.toString());
        }
    }
    const QString key = function + u'\n' + senderName + u'\n' + diagnostic.message;
    if (!d->reportedRuntime.contains(key)) {
        d->reportedRuntime.insert(key);
        d->reportRuntime(std::move(diagnostic));
    }
    return false;
}

void ScriptEngine::setDiagnostics(Diagnostics* diagnostics)
{
    d->runtime = diagnostics;
}

void ScriptEngine::setTimeoutMs(int ms)
{
    d->watchdog.setTimeoutMs(ms);
}

} // namespace sestava::script
