#pragma once
// The running state of SUM/COUNT/AVG/MIN/MAX found in the report's
// expressions. The fill feeds each one with the printed rows of the data
// band its route names (aggregate_routes.h), resets it when the band that
// shows it has printed (running totals never reset), and hands the current
// value to the script engine.

#include "script/script_engine.h"

#include <QVariant>

#include <vector>

namespace sestava {

class Aggregates {
public:
    // Takes the uses compiled for one band; returns their indexes.
    std::vector<int> add(std::vector<script::AggregateUse>& uses);
    const script::AggregateUse& use(int index) const { return m_states[std::size_t(index)].use; }

    // One printed row: evaluates each argument and updates the values.
    void accumulate(const std::vector<int>& indexes, script::ScriptEngine& script);
    // Starts over (running totals excepted).
    void reset(const std::vector<int>& indexes, script::ScriptEngine& script);
    // Gives every aggregate its empty value (before the first row).
    void resetAll(script::ScriptEngine& script);

private:
    struct State {
        script::AggregateUse use;
        long long count = 0;
        long long integerSum = 0;
        // Neumaier-compensated sum, so that a sum of amounts with cents
        // prints as the exact decimal it is.
        double sum = 0.0;
        double compensation = 0.0;
        bool integral = true; // every value so far was an integer
        QVariant min, max;
    };
    static QVariant value(const State& s);
    static void clear(State& s);
    static void addToSum(State& s, double x);

    std::vector<State> m_states;
};

} // namespace sestava
