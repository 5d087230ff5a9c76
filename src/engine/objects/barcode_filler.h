#pragma once
// Prints a barcode object: evaluates its data, encodes it (zint, on the
// fill's thread) and places the symbol as a path and the human-readable text
// as a text item. Data the symbology cannot encode prints an empty box with
// an error mark, never a wrong code, and says why once per distinct fault.

#include "fill/object_filler.h"
#include "script/script_engine.h"

#include <QSet>

namespace sestava {

class BarcodeObject;
struct EncodedSymbol;

class BarcodeFiller : public ObjectFiller {
public:
    BarcodeFiller(const BarcodeObject& object, FillCompiler& compiler);
    void fill(FillContext& context, ObjectOutput& out) override;

private:
    void compile(FillCompiler& compiler);
    void place(const EncodedSymbol& symbol, FillCompiler& compiler, ObjectOutput& out);
    void report(const QString& data, const QString& reason, FillCompiler& compiler);

    const BarcodeObject& m_barcode;
    script::CompiledText m_data;
    QSet<QString> m_reported;
    bool m_overflowReported = false;
};

} // namespace sestava
