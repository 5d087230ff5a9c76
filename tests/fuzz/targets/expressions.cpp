// Expressions, report scripts and display formats from outside. The first
// byte picks the format's kind (and hide zeros); then the first line is the
// format's pattern, the second a text with [inserts], the rest the script.

#include "fuzz_support.h"

#include "script/display_format.h"
#include "script/script_engine.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

using namespace sestava;

namespace {

// One data set "D" of one row: a number, a text, a date and an empty field.
class FixedRow final : public script::FieldAccess {
public:
    // The slot is the field's position in the list, 0 for "a" to 3 for "d". An unknown field gets
    // -1 from indexOf, the same answer as an unknown data set.
    int fieldSlot(const QString& dataSet, const QString& field) override
    {
        if (dataSet != QStringLiteral("D"))
            return -1;
        return int(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}
                       .indexOf(field));
    }
    // Takes the positions fieldSlot gives out. Slot 3, field "d", lands in the default branch,
    // whose invalid QVariant is the empty field.
    QVariant fieldValue(int slot) const override
    {
        switch (slot) {
        case 0: return 1234.5;
        case 1: return QStringLiteral("Žluťoučký kůň");
        case 2: return QDate(2024, 3, 5);
        default: return QVariant();
        }
    }
};

// Returns the text from `from` up to the next newline and moves `from` past it. Without a newline
// it takes the rest and leaves `from` at the size, so a further call gives an empty string.
// "0.00\nAb" gives "0.00" with `from` at 5, then "Ab" with `from` at 7.
QString line(const QByteArray& bytes, qsizetype& from)
{
    const qsizetype end = bytes.indexOf('\n', from);
    const qsizetype stop = end < 0 ? bytes.size() : end;
    const QString text = QString::fromUtf8(bytes.mid(from, stop - from));
    from = end < 0 ? bytes.size() : end + 1;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    script::DisplayFormat format;
    // The low three bits give the kind, 0 to 7, and the next bit hides zeros: 0x0B means kind 3
    // with zeros hidden. The upper four bits are ignored.
    format.kind = script::DisplayFormat::Kind(data[0] & 7);
    format.hideZeros = (data[0] & 8) != 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    qsizetype at = 0;
    format.pattern = line(bytes, at);
    const QString text = line(bytes, at);
    const QString script = QString::fromUtf8(bytes.mid(at));

    // Edge cases for the one pattern: NaN, the lowest qlonglong (it has no positive counterpart),
    // a leap day, the year 1 and an invalid value.
    const QVariant values[] = {0, -1234.567, 1e308, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<qlonglong>::min(), QStringLiteral("2024-03-05"),
                               QStringLiteral("12,5"), QDate(2024, 2, 29), QTime(23, 59, 59),
                               QDateTime(QDate(1, 1, 1), QTime(0, 0)), true, QVariant()};
    for (const QVariant& value : values)
        script::formatValue(value, format);

    FixedRow row;
    script::ScriptEngine engine(row);
    engine.setTimeoutMs(1000);
    engine.setMemoryLimitMb(256);
    Diagnostics diagnostics;
    engine.setDiagnostics(&diagnostics);
    engine.setVariable(QStringLiteral("Promenna"), 42);
    if (!script.isEmpty())
        engine.loadScript(script, diagnostics);
    // compileText lists the aggregates the text uses. No fill runs here to compute them, so each
    // slot gets a fixed 7 before the text is evaluated.
    std::vector<script::AggregateUse> aggregates;
    const script::CompiledText compiled =
        engine.compileText(text, QStringLiteral("Text1.text"), diagnostics, &aggregates);
    for (const script::AggregateUse& aggregate : aggregates)
        engine.setAggregateValue(aggregate.slot, 7);
    engine.evaluateText(compiled, format);
    // The same compiled text runs twice on one engine, so state left by the first run meets the
    // second; a stopped engine is not asked again.
    if (!engine.stopped())
        engine.evaluateText(compiled, format);
    return 0;
}
