/*
 * Turns expressions, and texts with inserts in brackets, into entries of `expressions` that are
 * known by their index. compileText splits a text and sends each insert to compileAt, which scans
 * it, has it rewritten, and stores either a direct reference or a JavaScript function with its
 * arguments. While the rewriter runs, it calls back into Impl for slots and aggregate arguments,
 * and those callbacks find the text being compiled through `frame`. A failure gives -1, with the
 * reason in the diagnostics unless the caller cancelled.
 */
#include "script/script_engine_impl.h"

#include "script/expression_scanner.h"
#include "script/text_inserts.h"

#include <algorithm>

namespace sestava::script {

bool CompiledText::isConstant() const
{
    // A negative `expr` marks literal text. A text with no parts counts as constant too.
    return std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.expr < 0; });
}

bool CompiledText::usesTotalPages() const
{
    return std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.totalPages; });
}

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

namespace {

QString placeText(Position p, bool multiLine)
{
    if (multiLine)
        return QStringLiteral(" (řádek %1, sloupec %2)").arg(p.line).arg(p.column);
    return QStringLiteral(" (sloupec %1)").arg(p.column);
}

} // namespace

int ScriptEngine::Impl::fieldSlot(const QString& dataSet, const QString& field)
{
    return fields.fieldSlot(dataSet, field);
}

bool ScriptEngine::Impl::isScriptName(const QString& name) const
{
    return engine.globalObject().hasProperty(name);
}

// Runs inside the outer compileAt's call to rewriteExpression, so what the frame points to is
// still alive. The argument becomes an expression of its own, with its origin moved to `begin`. It
// gets no aggregate list and is marked as inside an aggregate, so a nested SUM is refused.
ExprId ScriptEngine::Impl::compileAggregateArgument(qsizetype begin, qsizetype end)
{
    const Frame outer = *frame;
    return compileAt(outer.source->mid(begin, end - begin), positionIn(*outer.source, begin, outer.origin),
                     outer.multiLine, *outer.where, *outer.diagnostics, nullptr, true);
}

int ScriptEngine::Impl::newAggregateSlot()
{
    aggregateValues.emplace_back();
    return int(aggregateValues.size() - 1);
}

// Works only while `frame` is set, that is, during rewriteExpression. `use.argument` must be
// filled in beforehand, since the field slots are taken from that compiled expression.
void ScriptEngine::Impl::describeAggregate(AggregateUse& use, qsizetype offset)
{
    const Position at = positionIn(*frame->source, offset, frame->origin);
    use.where = *frame->where;
    use.line = at.line;
    use.column = at.column;
    use.fieldSlots.clear();
    // COUNT() has no argument and so reads no fields.
    if (use.argument < 0)
        return;
    const Expression& argument = expressions[size_t(use.argument)];
    auto addField = [&use](const ValueSource& source) {
        if (source.kind == ValueSource::Kind::Field
            && std::find(use.fieldSlots.begin(), use.fieldSlots.end(), source.slot) == use.fieldSlots.end())
            use.fieldSlots.push_back(source.slot);
    };
    // A lone field is kept in `source` with no arguments, while a script keeps its fields among
    // `arguments`; both places have to be looked at.
    if (argument.kind == Expression::Kind::Field)
        addField(argument.source);
    for (const ValueSource& source : argument.arguments)
        addField(source);
}

// The id is the position in the list, so entries must not be reordered or removed while ids are in
// use.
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
    // The place goes before the full stop: "Chybí argument funkce SUM." at column 5 becomes "Chybí
    // argument funkce SUM (sloupec 5).".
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
    // Compared as a whole and before scanning, so a variable's name need not be valid JavaScript,
    // and a variable called "Page" wins over the built-in. A variable inside a longer expression
    // is not matched here.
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
    // The previous frame is put back right after the rewrite, before any return, because
    // compileAggregateArgument enters this function again while the outer expression is still
    // being rewritten.
    const Frame current{&source, origin, multiLine, &where, &diagnostics};
    const Frame* outer = frame;
    frame = &current;
    RewrittenExpression rewritten = rewriteExpression(source, scan.tokens, *this, insideAggregate);
    frame = outer;
    if (!rewritten.ok) {
        // An empty message means that the argument of an aggregate failed and its own compileAt
        // has dealt with the report; a second one would repeat it.
        if (!rewritten.errorMessage.isEmpty())
            compileError(diagnostics, where, positionIn(source, rewritten.errorOffset, origin), multiLine,
                         rewritten.errorMessage);
        return -1;
    }
    // A null list is how a caller says that aggregates have no place here.
    if (!rewritten.aggregates.empty() && !aggregates) {
        compileError(diagnostics, where, origin, multiLine,
                     QStringLiteral("Agregační funkce (SUM, COUNT, AVG, MIN, MAX) zde použít nelze; "
                                    "patří do textu v pásu, který data sčítá"));
        return -1;
    }

    Expression e;
    e.text = trimmed;
    e.where = where;
    // The expression is one reference and nothing else, so no JavaScript function is made for it.
    if (rewritten.singleReference) {
        e.source = rewritten.arguments.front();
        switch (e.source.kind) {
        case ValueSource::Kind::Field: e.kind = Expression::Kind::Field; break;
        case ValueSource::Kind::Aggregate: e.kind = Expression::Kind::Aggregate; break;
        case ValueSource::Kind::BuiltIn: e.kind = Expression::Kind::BuiltIn; break;
        }
    } else {
        // The parameters follow the order of `rewritten.arguments`, and argumentName gives the
        // same names that the rewritten body contains.
        QStringList parameters;
        for (size_t i = 0; i < rewritten.arguments.size(); ++i)
            parameters << argumentName(int(i));
        // The expression starts on line 1 of the program; the wrapper is line 0.
        // QJSValue::call returns a thrown text or number as if it were the
        // value: the wrapper turns whatever is thrown into an Error.
        const QString program = QStringLiteral("(function(") + parameters.join(u',')
                                + QStringLiteral(") { try { return (\n") + rewritten.body
                                + QStringLiteral("\n); } catch (e) { throw e instanceof Error ? e : new Error(String(e)); } })");
        QJSValue function;
        bool compiled = false;
        int errorLine = 0;
        QString errorText;
        // The script may have replaced Error.prototype.toString.
        const Interruption interruption = enter([&] {
            function = engine.evaluate(program, where, 0);
            compiled = !function.isError() && function.isCallable();
            if (!compiled) {
                errorLine = function.property(QStringLiteral("lineNumber")).toInt();
                errorText = function.toString();
            }
        });
        if (interruption == Interruption::Cancel)
            return -1; // the caller cancelled and says so
        if (!compiled || interruption != Interruption::None) {
            // The engine names no column; a fault found only at the closing
            // wrapper (an incomplete "1 +") belongs to the expression's last line.
            const int lines = int(source.count(u'\n')) + 1;
            const int line = std::clamp(errorLine, 1, lines);
            Position at = origin;
            if (line > 1)
                at = Position{origin.line + line - 1, 1};
            const QString reason = interruption != Interruption::None ? QStringLiteral("překlad trval příliš dlouho")
                                                                      : errorText;
            compileError(diagnostics, where, at, multiLine,
                         QStringLiteral("Výraz „%1“ nelze přeložit: %2; opravte jeho zápis").arg(trimmed, reason));
            return -1;
        }
        e.kind = Expression::Kind::Script;
        e.function = function;
        e.arguments = std::move(rewritten.arguments);
        // One undefined value for each argument, at the same index.
        e.argumentValues = QJSValueList(qsizetype(e.arguments.size()));
    }
    // Done only after everything above succeeded, so a failed expression hands no aggregates to
    // the caller.
    if (aggregates)
        aggregates->insert(aggregates->end(), rewritten.aggregates.begin(), rewritten.aggregates.end());
    return add(std::move(e));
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
    // With a bracket left open, the entire text is kept as one literal part and none of its
    // inserts is compiled.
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
        // The fault is already reported; the insert is left out and the text around it stays.
        if (id < 0)
            continue;
        bool totalPages = false;
        // Taken only after compileAt, which adds to `expressions` and could invalidate an earlier
        // reference.
        const Expression& e = d->expressions[size_t(id)];
        const auto isTotal = [](const ValueSource& s) {
            return s.kind == ValueSource::Kind::BuiltIn && s.builtIn == BuiltIn::TotalPages;
        };
        // The total can be the whole insert, as in [TotalPages], or one argument of a script, as
        // in [Page + "/" + TotalPages].
        if (e.kind == Expression::Kind::BuiltIn)
            totalPages = isTotal(e.source);
        else if (e.kind == Expression::Kind::Script)
            totalPages = std::any_of(e.arguments.begin(), e.arguments.end(), isTotal);
        compiled.parts.push_back(CompiledText::Part{QString(), id, totalPages});
    }
    return compiled;
}

} // namespace sestava::script
