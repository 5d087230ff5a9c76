#pragma once
// Rewrites an expression for the JS engine: every data field, aggregate call
// and built-in value becomes an argument of the compiled function, so a row
// is evaluated by one call with the field values, never by parsing again.

#include "script/expression_scanner.h"
#include "script/script_engine.h"

#include <QString>

#include <vector>

namespace sestava::script {

enum class BuiltIn { Page, TotalPages, Line, Date, Time, Now };

// Where an argument of a compiled expression comes from.
struct ValueSource {
    enum class Kind { Field, Aggregate, BuiltIn };
    Kind kind = Kind::Field;
    int slot = -1; // field or aggregate slot
    BuiltIn builtIn = BuiltIn::Page;
    friend bool operator==(const ValueSource&, const ValueSource&) = default;
};

// What the rewriter asks of the engine while it works.
class RewriteContext {
public:
    virtual ~RewriteContext() = default;
    virtual int fieldSlot(const QString& dataSet, const QString& field) = 0;
    // A name the script engine knows (Math, a variable, an exposed object, a
    // function of the report script).
    virtual bool isScriptName(const QString& name) const = 0;
    // Compiles source[begin, end) as the argument of an aggregate; -1 when it
    // fails (the engine has reported why).
    virtual ExprId compileAggregateArgument(qsizetype begin, qsizetype end) = 0;
    virtual int newAggregateSlot() = 0;
    // Fills in where the call at `offset` stands and the fields its
    // compiled argument reads.
    virtual void describeAggregate(AggregateUse& use, qsizetype offset) = 0;
};

struct RewrittenExpression {
    QString body; // the expression with references replaced by $0, $1, ...
    std::vector<ValueSource> arguments;
    std::vector<AggregateUse> aggregates;
    bool singleReference = false; // the whole expression is arguments[0]
    bool ok = true;
    qsizetype errorOffset = 0;
    QString errorMessage; // Czech; empty when the failure was reported already
};

RewrittenExpression rewriteExpression(const QString& source, const std::vector<Token>& tokens,
                                      RewriteContext& context, bool insideAggregate);

// "$0", "$1", ...: the parameter names of the compiled function.
QString argumentName(int index);

} // namespace sestava::script
