#pragma once
// The inside of ScriptEngine, shared by its three parts: compiling
// expressions (expression_compiler.cpp), evaluating them
// (script_engine.cpp) and the report script (report_script.cpp).

#include "script/expression_rewriter.h"
#include "script/script_engine.h"
#include "script/script_helpers.h"
#include "script/script_watchdog.h"

#include <QHash>
#include <QJSEngine>
#include <QSet>

namespace sestava::script {

// 1-based line and column within an expression or a text object's text.
struct Position {
    int line = 1;
    int column = 1;
};

Position positionIn(const QString& text, qsizetype offset, Position origin);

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

// What a thrown value tells: whether it came from the report script, the
// line there and its text.
struct ScriptError {
    bool inScript = false;
    int line = 0;
    QString text;
};

struct ScriptEngine::Impl final : RewriteContext {
    explicit Impl(FieldAccess& access);

    // RewriteContext, used while an expression compiles
    int fieldSlot(const QString& dataSet, const QString& field) override;
    bool isScriptName(const QString& name) const override;
    ExprId compileAggregateArgument(qsizetype begin, qsizetype end) override;
    int newAggregateSlot() override;
    void describeAggregate(AggregateUse& use, qsizetype offset) override;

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
    void reportEvaluationError(Expression& e, const QString& error, Interruption interruption);
    QString memoryLimitText() const;

    // Runs `work`, which enters the JS engine (a call, the conversion of its
    // result or error, a global read or set), under the watchdog: script code
    // runs in all of these (getters, toString). An exception left pending
    // by a conversion is cleared, so the next entry starts clean.
    template <typename Work>
    Interruption enter(Work&& work)
    {
        watchdog.begin();
        work();
        if (engine.hasError())
            engine.catchError();
        const Interruption interruption = watchdog.end();
        if (interruption == Interruption::Timeout || interruption == Interruption::Memory)
            stopped = true;
        return interruption;
    }

    void syncVariables();
    void setPageGlobals();
    static ScriptError scriptError(const QJSValue& error);
    void reportRuntime(Diagnostic d);

    // The expression being compiled, for compileAggregateArgument.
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
    bool stopped = false; // a script ran too long or took too much memory
    bool helpersReady = false;
    QString helpersError;
    QJSValue objectGuard;
    QJSValue catchingCall;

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

} // namespace sestava::script
