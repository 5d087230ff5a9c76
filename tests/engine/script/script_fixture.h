#pragma once
// A script engine over FakeFields that keeps its diagnostics; tests derive
// their own fixture from it to add fields, variables and objects.

#include "fake_fields.h"

#include "model/diagnostics.h"
#include "script/script_engine.h"

#include <QString>
#include <QVariant>

#include <vector>

struct ScriptFixture {
    FakeFields fields;
    sestava::script::ScriptEngine engine{fields};
    sestava::Diagnostics diagnostics;

    ScriptFixture() { engine.setDiagnostics(&diagnostics); }

    // Compiles the expression as Text1's text and evaluates it once;
    // aggregates compile too (a test sets their values).
    QVariant run(const QString& expression)
    {
        std::vector<sestava::script::AggregateUse> aggregates;
        return engine.evaluate(engine.compile(expression, QStringLiteral("Text1.text"), diagnostics, &aggregates));
    }
};
