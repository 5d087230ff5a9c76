#include "fill/aggregates.h"

#include <cmath>

namespace sestava {

namespace {

using Function = script::AggregateUse::Function;

bool isIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool less(const QVariant& a, const QVariant& b)
{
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
            if (s.integral && isIntegerType(v)) {
                s.integerSum += v.toLongLong();
            } else {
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
