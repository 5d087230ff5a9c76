#pragma once
// The expression and script language of templates (JavaScript, QJSEngine).
// Every expression is compiled once per fill into a JS function whose
// arguments are the data fields it reads; a plain field reference
// ("Zakaznici.Jmeno") is answered without the JS engine at all.
// Scripts see the report's objects, data and variables only: no file,
// process or network access is exposed.

#include "model/diagnostics.h"
#include "script/display_format.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>
#include <vector>

class QObject;

namespace sestava::script {

using ExprId = int; // -1: not compiled (a diagnostic says why)

// The fill's side of field and aggregate access.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // A slot for DataSet.Field, resolved once at compile time; -1 when the
    // data set or field does not exist.
    virtual int fieldSlot(const QString& dataSet, const QString& field) = 0;
    virtual QVariant fieldValue(int slot) const = 0;
};

// An aggregate call found in an expression: SUM(x), COUNT(), COUNT(x) (rows
// where x is not empty), AVG(x), MIN(x), MAX(x); a last argument `true` makes
// it a running total (never reset): SUM(x, true), COUNT(true). The fill
// accumulates `argument` per printed row of the data band it belongs to and
// stores the current value with setAggregateValue(slot).
struct AggregateUse {
    enum class Function { Sum, Count, Avg, Min, Max };
    Function function = Function::Sum;
    ExprId argument = -1; // -1 for COUNT()
    bool running = false;
    int slot = 0;
    // The field slots the argument reads: they tell whose rows it goes over.
    std::vector<int> fieldSlots;
    // Where the call stands, for diagnostics: "Objekt.vlastnost", 1-based.
    QString where;
    int line = 1;
    int column = 1;
};

// A text with [expression] inserts, compiled.
struct CompiledText {
    struct Part {
        QString literal;  // used when expr < 0
        ExprId expr = -1;
        bool totalPages = false; // the insert is [TotalPages]: resolved after the fill
    };
    std::vector<Part> parts;
    bool isConstant() const;
    bool usesTotalPages() const;
};

// Built-in values the fill updates as it goes. Expressions read them as Page,
// TotalPages, Line, Date, Time and Now; in JS code Date, Time and Now are JS
// Date objects (Date at midnight), while "new Date(...)", "Date.now()" and
// "Date(...)" still mean JavaScript's own Date. Handlers see Page,
// TotalPages and Line as globals, refreshed before each call.
struct FillState {
    int page = 1;       // 1-based page number
    int totalPages = 0; // known after the first pass; 0 while unknown
    int line = 0;       // row number within the current data band, 1-based
    QDateTime started;  // Date, Time and Now are taken from here, fixed per fill
};

class ScriptEngine {
public:
    explicit ScriptEngine(FieldAccess& fields);
    ~ScriptEngine();

    // Runs the report script once (defines its handler functions and globals).
    // Call it after setVariable and exposeObject, before compiling, so that
    // expressions can tell script names from data fields.
    bool loadScript(const QString& script, Diagnostics& diagnostics);

    // Variables reachable by name in every expression and the script.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;

    // Objects reachable by name from scripts (their properties can be read
    // and set in handlers).
    void exposeObject(const QString& name, QObject* object);

    // `where` names the template object for diagnostics ("Text1.text"); the
    // line and column of a compile diagnostic count within the expression or
    // text (and the message repeats them). A DataSet.Field whose name is not
    // a field and not a name the script knows is an error here, not at run
    // time. Pass `aggregates` where aggregates may be used: without it they
    // are an error.
    ExprId compile(const QString& expression, const QString& where, Diagnostics& diagnostics,
                   std::vector<AggregateUse>* aggregates = nullptr);
    CompiledText compileText(const QString& text, const QString& where, Diagnostics& diagnostics,
                             std::vector<AggregateUse>* aggregates = nullptr);

    // Evaluation errors go to the diagnostics given to setDiagnostics (one per
    // expression, not per row) and yield an invalid QVariant.
    QVariant evaluate(ExprId id);
    QString evaluateText(const CompiledText& text, const DisplayFormat& format);
    // True for true, non-zero numbers, "ano"/"true"/"1" and other non-empty
    // text; `whenEmpty` for id -1, an empty value and a failed evaluation.
    bool evaluateCondition(ExprId id, bool whenEmpty = true);

    void setAggregateValue(int slot, const QVariant& value);
    FillState& state();

    // Calls a handler function of the script by name, with the sender's name
    // as its argument and the sender (when exposed) as `this`; false (and a
    // diagnostic naming the handler, the sender and the script line) when it
    // is missing, throws or runs too long. The same fault is reported once.
    bool callHandler(const QString& function, const QString& senderName);

    void setDiagnostics(Diagnostics* diagnostics);
    // Interrupts a running script after this long (default 5000 ms).
    void setTimeoutMs(int ms);
    // Interrupts a script once the process's peak memory grew by more than
    // this while scripts ran, all calls together (default 1024 MB, or the
    // number in the environment variable SESTAVA_SCRIPT_MEMORY_MB).
    void setMemoryLimitMb(int mb);
    // While the flag is set (Ctrl+C, the preview's cancel) a running script
    // is interrupted within a tenth of a second and no script starts; this
    // reports nothing, the caller knows it cancelled. Not owned.
    void setCancelFlag(const std::atomic<bool>* cancel);
    // True once a script was interrupted for running too long or taking too
    // much memory (the diagnostic says which): the fill ends there instead
    // of running the same script again on the next row.
    bool stopped() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::script
