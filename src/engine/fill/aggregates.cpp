/*
 * Keeps a running count, sum, minimum and maximum for every aggregate use and pushes the resulting
 * value into its script engine slot. The indexes given out by add point into one shared state
 * vector; accumulate and reset take lists of them, so an aggregate can be fed in one place and
 * started over in another. A sum is kept as a long long while its values are integers that fit,
 * and goes on as a compensated double after that.
 */
#include "fill/aggregates.h"

#include "model/integer_types.h"

#include <cmath>
#include <limits>

namespace sestava {

namespace {

using Function = script::AggregateUse::Function;

// Integers (booleans as 0 and 1) add up exactly while the sum fits a long long.
bool addInteger(long long& sum, const QVariant& v)
{
    const IntegerType type = v.typeId() == QMetaType::Bool ? IntegerType::Signed : integerType(v.typeId());
    long long x = 0;
    if (type == IntegerType::Signed) {
        x = v.toLongLong();
    } else if (type == IntegerType::Unsigned) {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<long long>::max()))
            return false;
        x = (long long)u;
    } else {
        return false;
    }
    // The total goes to a local first: on overflow the sum stays as it was, and the caller can
    // still carry it over into the double.
    long long total = 0;
    if (__builtin_add_overflow(sum, x, &total))
        return false;
    sum = total;
    return true;
}

bool less(const QVariant& a, const QVariant& b)
{
    // Values that cannot be ordered compare as Unordered, which is not Less, so the minimum or
    // maximum found so far stays.
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

std::vector<int> Aggregates::add(std::vector<script::AggregateUse>& uses)
{
    std::vector<int> indexes;
    for (const script::AggregateUse& use : uses) {
        State s;
        s.use = use;
        m_states.push_back(std::move(s));
        indexes.push_back(int(m_states.size() - 1));
    }
    uses.clear();
    return indexes;
}

void Aggregates::clear(State& s)
{
    s.count = 0;
    s.integerSum = 0;
    s.sum = 0.0;
    s.compensation = 0.0;
    s.integral = true;
    s.min = QVariant();
    s.max = QVariant();
}

void Aggregates::addToSum(State& s, double x)
{
    // The larger operand keeps its digits and the smaller one loses some; the branches recover
    // that loss. With sum 1e16 and x 1, t is 1e16 again and the 1 goes to the compensation.
    const double t = s.sum + x;
    if (std::abs(s.sum) >= std::abs(x))
        s.compensation += (s.sum - t) + x;
    else
        s.compensation += (x - t) + s.sum;
    s.sum = t;
}

QVariant Aggregates::value(const State& s)
{
    const double sum = s.sum + s.compensation;
    switch (s.use.function) {
    case Function::Count:
        return QVariant::fromValue(s.count);
    case Function::Sum:
        return s.integral ? QVariant::fromValue(s.integerSum) : QVariant(sum);
    case Function::Avg:
        // Without counted values the average is an invalid QVariant, which avoids dividing by
        // zero, while Sum gives 0.
        return s.count > 0 ? QVariant((s.integral ? double(s.integerSum) : sum) / double(s.count)) : QVariant();
    case Function::Min:
        return s.min;
    case Function::Max:
        return s.max;
    }
    return {};
}

void Aggregates::accumulate(const std::vector<int>& indexes, script::ScriptEngine& script)
{
    for (int i : indexes) {
        State& s = m_states[std::size_t(i)];
        // A use without an argument counts rows, so nothing is evaluated and no row is skipped as
        // empty.
        if (s.use.argument < 0) {
            ++s.count;
            script.setAggregateValue(s.use.slot, value(s));
            continue;
        }
        const QVariant v = script.evaluate(s.use.argument);
        if (!v.isValid() || v.isNull())
            continue; // empty values are not counted, as in SQL
        ++s.count;
        switch (s.use.function) {
        case Function::Count:
            break;
        case Function::Sum:
        case Function::Avg:
            // The switch to double happens once and holds until clear. For 2, 3, 0.5 the integer
            // sum 5 becomes 5.0 and 0.5 is added to it, giving 5.5.
            if (!s.integral || !addInteger(s.integerSum, v)) {
                if (s.integral) {
                    s.sum = double(s.integerSum);
                    s.integral = false;
                }
                addToSum(s, v.toDouble());
            }
            break;
        case Function::Min:
            if (!s.min.isValid() || less(v, s.min))
                s.min = v;
            break;
        case Function::Max:
            if (!s.max.isValid() || less(s.max, v))
                s.max = v;
            break;
        }
        script.setAggregateValue(s.use.slot, value(s));
    }
}

void Aggregates::reset(const std::vector<int>& indexes, script::ScriptEngine& script)
{
    for (int i : indexes) {
        State& s = m_states[std::size_t(i)];
        // Running totals are cleared by resetAll alone.
        if (s.use.running)
            continue;
        clear(s);
        script.setAggregateValue(s.use.slot, value(s));
    }
}

void Aggregates::resetAll(script::ScriptEngine& script)
{
    for (State& s : m_states) {
        clear(s);
        script.setAggregateValue(s.use.slot, value(s));
    }
}

} // namespace sestava
