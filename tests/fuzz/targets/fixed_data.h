#pragma once
// The data a fuzzed template fills from, in the scratch folder: data.sqlite
// (table platby: id, mesto, castka, datum), and the same 40 rows as data.csv
// (separator ;) and data.json (array "radky").

namespace sestava::fuzz {

void makeFixedData();

} // namespace sestava::fuzz
