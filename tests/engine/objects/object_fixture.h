/*
 * Holds what one object needs to be filled alone, and picks the results apart by item type. A test
 * sets variables on the script engine, fills an object, then looks at the returned items and at
 * the diagnostics, which add up over all fills of one fixture.
 */
#pragma once
// Fills single objects outside a report run: a script engine without data
// (values come from variables), a compiler and the prepared report's tables.

#include "fill/object_filler.h"
#include "model/report.h"
#include "model/report_object.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace sestava::test {

class NoFields : public script::FieldAccess {
public:
    int fieldSlot(const QString&, const QString&) override { return -1; }
    QVariant fieldValue(int) const override { return {}; }
};

struct ObjectFixture {
    explicit ObjectFixture(const QString& folder = QString())
        : compiler(report, folder, script, prepared, images, diagnostics)
    {
        script.setDiagnostics(&diagnostics);
    }

    std::unique_ptr<ObjectFiller> filler(const ReportObject& object) { return object.createFiller(compiler); }

    ObjectOutput fill(ObjectFiller& filler)
    {
        FillContext context{script, compiler};
        ObjectOutput out;
        filler.fill(context, out);
        return out;
    }
    // Makes a new filler on each call, so nothing a filler remembers from earlier fills carries
    // over. A test of repeated rows must keep one filler and use the overload above.
    ObjectOutput fill(const ReportObject& object)
    {
        auto f = filler(object);
        return fill(*f);
    }

    // Members are built in this order, and later ones take earlier ones: the compiler is last
    // because it needs nearly all the others.
    Report report;
    page::PreparedReport prepared;
    ImageTable images{prepared};
    Diagnostics diagnostics;
    NoFields fields;
    script::ScriptEngine script{fields};
    FillCompiler compiler;
};

// The pointers lead into out.items, so they are valid only while that output lives and stays
// unchanged.
template <class T>
std::vector<const T*> itemsOf(const ObjectOutput& out)
{
    std::vector<const T*> found;
    for (const page::Item& item : out.items)
        if (const T* t = std::get_if<T>(&item))
            found.push_back(t);
    return found;
}

} // namespace sestava::test
