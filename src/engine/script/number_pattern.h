#pragma once
// Number patterns of display formats: "#,##0.00", "0.0", "#,##0 Kč".
// The digits part is a run of '#', '0', ',' and '.': ',' turns on grouping,
// the '0's after '.' are the decimals always shown, the '#'s those shown
// when not zero; text before and after the run is printed as it stands.

#include <QString>

#include <optional>

namespace sestava::script {

struct NumberPattern {
    QString prefix;
    QString suffix;
    bool grouping = true;
    int minIntegerDigits = 1;
    int minDecimals = 2;
    int maxDecimals = 2;

    // Nothing when the text holds no '#' or '0'.
    static std::optional<NumberPattern> parse(const QString& pattern);
    // Grouped with the given decimals, as FormatNumber(v, decimals) prints.
    static NumberPattern fixed(int decimals);

    // Czech decimal comma; groups separated by U+00A0 (no-break space), so a
    // number never breaks across lines.
    QString format(double value) const;
};

} // namespace sestava::script
