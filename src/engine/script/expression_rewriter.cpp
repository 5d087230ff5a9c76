/*
 * Replaces the references in a scanned expression with parameter names and lists the source behind
 * each parameter. Names declared inside the expression are gathered first; then Rewriter::run
 * walks the tokens and passes each remaining identifier to `reference`, which recognises aggregate
 * calls, fields and built-ins in that order. Replacements are only noted as token ranges during
 * the walk, and buildBody cuts them into the original source at the end. The first failure stops
 * the walk, and no body is built. Slots and compiled aggregate arguments come from the context.
 */
#include "script/expression_rewriter.h"

#include <QSet>

#include <optional>

namespace sestava::script {

namespace {

using Kind = Token::Kind;

// `run` skips these words, so none of them can start a reference, even if a data set has that
// name.
bool isKeyword(const QString& name)
{
    static const QSet<QString> words = {
        QStringLiteral("this"),     QStringLiteral("new"),       QStringLiteral("typeof"),
        QStringLiteral("instanceof"), QStringLiteral("void"),    QStringLiteral("delete"),
        QStringLiteral("in"),       QStringLiteral("of"),        QStringLiteral("return"),
        QStringLiteral("function"), QStringLiteral("var"),       QStringLiteral("let"),
        QStringLiteral("const"),    QStringLiteral("if"),        QStringLiteral("else"),
        QStringLiteral("true"),     QStringLiteral("false"),     QStringLiteral("null"),
        QStringLiteral("super"),    QStringLiteral("arguments"), QStringLiteral("class"),
        QStringLiteral("yield"),    QStringLiteral("await"),     QStringLiteral("for"),
        QStringLiteral("while"),    QStringLiteral("do"),        QStringLiteral("switch"),
        QStringLiteral("case"),     QStringLiteral("break"),     QStringLiteral("continue"),
        QStringLiteral("try"),      QStringLiteral("catch"),     QStringLiteral("finally"),
        QStringLiteral("throw"),
    };
    return words.contains(name);
}

// Names must match in case: "Sum(" is not an aggregate and is left to the script.
std::optional<AggregateUse::Function> aggregateNamed(const QString& name)
{
    if (name == u"SUM") return AggregateUse::Function::Sum;
    if (name == u"COUNT") return AggregateUse::Function::Count;
    if (name == u"AVG") return AggregateUse::Function::Avg;
    if (name == u"MIN") return AggregateUse::Function::Min;
    if (name == u"MAX") return AggregateUse::Function::Max;
    return std::nullopt;
}

std::optional<BuiltIn> builtInNamed(const QString& name)
{
    if (name == u"Page") return BuiltIn::Page;
    if (name == u"TotalPages") return BuiltIn::TotalPages;
    if (name == u"Line") return BuiltIn::Line;
    if (name == u"Date") return BuiltIn::Date;
    if (name == u"Time") return BuiltIn::Time;
    if (name == u"Now") return BuiltIn::Now;
    return std::nullopt;
}

// Index of the bracket closing the one at `open` (the scanner checked balance).
size_t matchingClose(const std::vector<Token>& tokens, size_t open)
{
    // One counter serves all three bracket types, which is enough once balance is known. In
    // "(a[0])" it goes 1, 2, 1, 0 and stops at the last token. Brackets inside string tokens are
    // not punctuators and do not count.
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Kind::Punctuator)
            continue;
        if (t.text == u"(" || t.text == u"[" || t.text == u"{")
            ++depth;
        else if ((t.text == u")" || t.text == u"]" || t.text == u"}") && --depth == 0)
            return i;
    }
    return tokens.size() - 1;
}

// Names declared inside the expression (var/let/const, function and arrow
// parameters, catch): they are never data sets.
QSet<QString> localNames(const std::vector<Token>& tokens)
{
    // One set for the whole expression, without scopes: a name declared anywhere in it also hides
    // a data set of that name outside the function that declares it.
    QSet<QString> names;
    auto collectParameters = [&](size_t open) {
        const size_t close = matchingClose(tokens, open);
        for (size_t j = open + 1; j < close; ++j) {
            const Token& prev = tokens[j - 1];
            // Takes names that directly follow "(", "," or ".". From "(a, b = c)" that gives a and
            // b, but not c, which follows "=" and may be a reference.
            if (tokens[j].kind == Kind::Identifier
                && (prev.isPunctuator(u"(") || prev.isPunctuator(u",") || prev.isPunctuator(u".")))
                names.insert(tokens[j].text);
        }
    };
    // Stops one token early so that `next` exists for each step.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const Token& next = tokens[i + 1];
        if (t.kind == Kind::Identifier && next.isPunctuator(u"=>")) {
            names.insert(t.text);
        } else if (t.isPunctuator(u")") && next.isPunctuator(u"=>")) {
            size_t open = i;
            int depth = 0;
            // Walks back from the ")" before the arrow to its "(". The loop starts at i itself, so
            // that bracket raises the depth to 1 and its partner brings it back to 0.
            for (size_t j = i + 1; j-- > 0;) {
                if (tokens[j].isPunctuator(u")")) ++depth;
                if (tokens[j].isPunctuator(u"(") && --depth == 0) {
                    open = j;
                    break;
                }
            }
            collectParameters(open);
        } else if (t.kind == Kind::Identifier
                   && (t.text == u"var" || t.text == u"let" || t.text == u"const")
                   && next.kind == Kind::Identifier) {
            names.insert(next.text);
        } else if (t.is(Kind::Identifier, u"function") || t.is(Kind::Identifier, u"catch")) {
            size_t open = i + 1;
            // Steps over the name in "function f(x)"; a function without a name has its "(" here
            // already.
            if (tokens[open].kind == Kind::Identifier && open + 1 < tokens.size())
                ++open;
            if (tokens[open].isPunctuator(u"("))
                collectParameters(open);
        }
    }
    return names;
}

class Rewriter {
public:
    // Source and tokens are held by reference and must outlive the object, which rewriteExpression
    // uses only within its own call.
    Rewriter(const QString& source, const std::vector<Token>& tokens, RewriteContext& context,
             bool insideAggregate)
        : m_source(source), m_tokens(tokens), m_context(context), m_insideAggregate(insideAggregate)
    {
    }

    RewrittenExpression run()
    {
        const QSet<QString> locals = localNames(m_tokens);
        for (size_t i = 0; i < m_tokens.size() && m_out.ok; ++i) {
            const Token& t = m_tokens[i];
            if (t.kind != Kind::Identifier || isKeyword(t.text) || locals.contains(t.text))
                continue;
            // In "x.Date" the name belongs to x and must stay as written.
            if (i > 0 && m_tokens[i - 1].isPunctuator(u"."))
                continue; // a member of something else
            // Continues after the last token used, so the parts of a reference are not visited
            // again and the replacements come out in order without overlapping.
            i = reference(i);
        }
        if (m_out.ok)
            buildBody();
        // Moves the result out, so `run` can be called only once on an object.
        return std::move(m_out);
    }

private:
    struct Replacement {
        size_t firstToken;
        size_t lastToken;
        int argument;
    };

    const Token* tokenAt(size_t i) const { return i < m_tokens.size() ? &m_tokens[i] : nullptr; }

    // Taken from the source rather than joined from tokens, so messages quote a reference with its
    // own spacing.
    QString text(size_t first, size_t last) const
    {
        return m_source.mid(m_tokens[first].begin, m_tokens[last].end - m_tokens[first].begin);
    }

    void fail(qsizetype offset, QString message)
    {
        m_out.ok = false;
        m_out.errorOffset = offset;
        m_out.errorMessage = std::move(message);
    }

    // Equal sources share one parameter: "D.a + D.a" becomes "$0 + $0" with a single argument.
    int argumentFor(const ValueSource& source)
    {
        for (size_t a = 0; a < m_out.arguments.size(); ++a) {
            if (m_out.arguments[a] == source)
                return int(a);
        }
        m_out.arguments.push_back(source);
        return int(m_out.arguments.size() - 1);
    }

    void replace(size_t first, size_t last, const ValueSource& source)
    {
        m_replacements.push_back(Replacement{first, last, argumentFor(source)});
    }

    // Handles the identifier at i; returns the index of the last token used.
    size_t reference(size_t i)
    {
        const Token& name = m_tokens[i];
        const Token* next = tokenAt(i + 1);
        if (next && next->isPunctuator(u"(") && aggregateNamed(name.text))
            return aggregate(i);

        // A field can be written Data.Castka or Data["Castka"]; the second form also allows names
        // that are not identifiers. `last` marks the end of whichever form was found.
        std::optional<QString> field;
        size_t last = i;
        const Token* second = tokenAt(i + 2);
        if (next && second && next->isPunctuator(u".") && second->kind == Kind::Identifier) {
            field = second->text;
            last = i + 2;
        } else if (next && second && next->isPunctuator(u"[") && second->kind == Kind::String
                   && tokenAt(i + 3) && tokenAt(i + 3)->isPunctuator(u"]")) {
            field = second->text;
            last = i + 3;
        }
        if (field) {
            const int slot = m_context.fieldSlot(name.text, *field);
            // A negative slot is not yet a fault, since "Math.max" has the same shape. The
            // built-ins and the script's globals are tried before it is reported.
            if (slot >= 0) {
                // BuiltIn::Page only fills the member that a field does not use.
                replace(i, last, ValueSource{ValueSource::Kind::Field, slot, BuiltIn::Page});
                return last;
            }
        }
        if (const auto builtIn = builtInNamed(name.text); builtIn && isBuiltInUse(i, *builtIn)) {
            replace(i, i, ValueSource{ValueSource::Kind::BuiltIn, -1, *builtIn});
            return i;
        }
        // Only the form with a field is refused here. A bare unknown name is left in place for the
        // script engine.
        if (field && !m_context.isScriptName(name.text)) {
            fail(name.begin, QStringLiteral("Neznámé pole „%1“: datová sada „%2“ nebo její pole „%3“ "
                                            "neexistuje. Zkontrolujte názvy v datech sestavy.")
                                 .arg(text(i, last), name.text, *field));
        }
        return i;
    }

    // Date stays the JS constructor in "new Date(...)", "Date.now()", "Date(...)".
    bool isBuiltInUse(size_t i, BuiltIn builtIn) const
    {
        const Token* next = tokenAt(i + 1);
        // Holds for each built-in name: "Line(" is a call to a function and not the line number.
        if (next && next->isPunctuator(u"("))
            return false;
        if (builtIn != BuiltIn::Date)
            return true;
        // Only Date is treated this way. "Now.x" is still rewritten, to "$0.x".
        if (next && next->isPunctuator(u"."))
            return false;
        return !(i > 0 && m_tokens[i - 1].is(Kind::Identifier, u"new"));
    }

    // Handles a call whose name is at i and whose "(" is at i + 1, which `reference` has checked.
    // Returns the closing bracket on success and failure alike.
    size_t aggregate(size_t i)
    {
        const QString& name = m_tokens[i].text;
        const size_t open = i + 1;
        const size_t close = matchingClose(m_tokens, open);
        if (m_insideAggregate) {
            fail(m_tokens[i].begin, QStringLiteral("Agregační funkci %1 nelze použít uvnitř jiné "
                                                   "agregační funkce.").arg(name));
            return close;
        }
        // Arguments as token ranges [first, last], split at top-level commas.
        std::vector<std::pair<size_t, size_t>> arguments;
        if (close > open + 1) {
            int depth = 0;
            size_t first = open + 1;
            // Runs up to and including the closing bracket, so the last argument is stored by the
            // same branch as the others. In "SUM(D.a, true)" the tokens are numbered 0 to 7, and
            // the ranges are [2, 4] and [6, 6]. A comma inside inner brackets has depth above 0
            // and does not split.
            for (size_t j = open + 1; j <= close; ++j) {
                const Token& t = m_tokens[j];
                if (j == close || (depth == 0 && t.isPunctuator(u","))) {
                    // Nothing stands before this comma or bracket, as in "SUM(,a)" or "SUM(a,)".
                    if (j == first) {
                        fail(t.begin, QStringLiteral("Chybí argument funkce %1.").arg(name));
                        return close;
                    }
                    arguments.emplace_back(first, j - 1);
                    first = j + 1;
                } else if (t.isPunctuator(u"(") || t.isPunctuator(u"[") || t.isPunctuator(u"{")) {
                    ++depth;
                } else if (t.isPunctuator(u")") || t.isPunctuator(u"]") || t.isPunctuator(u"}")) {
                    --depth;
                }
            }
        }

        AggregateUse use;
        use.function = *aggregateNamed(name);
        // Only a single token counts, so "!true" is no flag.
        auto isFlag = [&](const std::pair<size_t, size_t>& a) {
            const Token& t = m_tokens[a.first];
            return a.first == a.second && (t.is(Kind::Identifier, u"true") || t.is(Kind::Identifier, u"false"));
        };
        const bool isCount = use.function == AggregateUse::Function::Count;
        std::optional<std::pair<size_t, size_t>> valueArgument;
        std::optional<std::pair<size_t, size_t>> flag;
        if (arguments.size() == 2) {
            valueArgument = arguments[0];
            flag = arguments[1];
        } else if (arguments.size() == 1 && isCount && isFlag(arguments[0])) {
            flag = arguments[0];
        } else if (arguments.size() == 1) {
            valueArgument = arguments[0];
        }
        // Only COUNT can do without a value: COUNT() passes, SUM() does not.
        if (arguments.size() > 2 || (!valueArgument && !isCount)) {
            fail(m_tokens[i].begin,
                 isCount ? QStringLiteral("COUNT bere nejvýš dva argumenty: COUNT(), COUNT(výraz) nebo "
                                          "COUNT(výraz, true) pro průběžný počet.")
                         : QStringLiteral("%1 potřebuje jeden argument, například %1(Data.Castka), a "
                                          "nepovinně true pro průběžný součet: %1(Data.Castka, true).")
                               .arg(name));
            return close;
        }
        if (flag) {
            if (!isFlag(*flag)) {
                fail(m_tokens[flag->first].begin,
                     QStringLiteral("Druhý argument funkce %1 smí být jen true (průběžně) nebo false.").arg(name));
                return close;
            }
            use.running = m_tokens[flag->first].text == u"true";
        }
        if (valueArgument) {
            // The offsets refer to m_source, which has to be the text the context is compiling at
            // this moment.
            use.argument = m_context.compileAggregateArgument(m_tokens[valueArgument->first].begin,
                                                              m_tokens[valueArgument->second].end);
            if (use.argument < 0) {
                // The message is empty on purpose: the argument's own compilation handles the
                // report, and compileAt adds nothing for an empty one.
                fail(m_tokens[i].begin, {});
                return close;
            }
        }
        // The slot is taken after the argument has compiled, so a failed argument uses up none.
        use.slot = m_context.newAggregateSlot();
        m_context.describeAggregate(use, m_tokens[i].begin);
        m_out.aggregates.push_back(use);
        // Covers the whole call, from the name to the closing bracket, so the argument's text does
        // not appear in the outer body.
        replace(i, close, ValueSource{ValueSource::Kind::Aggregate, use.slot, BuiltIn::Page});
        return close;
    }

    void buildBody()
    {
        // True for "D.a" alone but not for "(D.a)", whose first token is the bracket. Spaces
        // around the reference are not tokens and make no difference.
        m_out.singleReference = m_replacements.size() == 1 && m_replacements[0].firstToken == 0
                                && m_replacements[0].lastToken + 1 == m_tokens.size();
        qsizetype copied = 0;
        // Copies the source between replacements unchanged. In "D.a * 2 + Page", "$0" replaces
        // offsets 0 to 3, the text from 3 to 10 is copied, and "$1" follows.
        for (const Replacement& r : m_replacements) {
            const qsizetype begin = m_tokens[r.firstToken].begin;
            m_out.body += QStringView(m_source).mid(copied, begin - copied);
            m_out.body += argumentName(r.argument);
            copied = m_tokens[r.lastToken].end;
        }
        m_out.body += QStringView(m_source).mid(copied);
    }

    const QString& m_source;
    const std::vector<Token>& m_tokens;
    RewriteContext& m_context;
    const bool m_insideAggregate;
    // In source order and without overlap, which buildBody relies on when it moves `copied`
    // forward.
    std::vector<Replacement> m_replacements;
    RewrittenExpression m_out;
};

} // namespace

// Used for the body here and for the function's parameter list in the compiler; the two must
// agree.
QString argumentName(int index)
{
    return u'$' + QString::number(index);
}

RewrittenExpression rewriteExpression(const QString& source, const std::vector<Token>& tokens,
                                      RewriteContext& context, bool insideAggregate)
{
    return Rewriter(source, tokens, context, insideAggregate).run();
}

} // namespace sestava::script
