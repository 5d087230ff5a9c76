#pragma once
// The bands that walk a data set while an object prints: a kind that reads a
// data set of its own must not reopen one of theirs under their cursor.

#include <QString>

namespace sestava {

class Band;
class ReportItem;

// A band whose data set is `dataSet` and which is on a row while `item`
// prints: a band around it, the data band its group header groups, or for
// an item in a page or column header or footer any data band of the page.
// nullptr if none.
const Band* bandWalking(const ReportItem& item, const QString& dataSet);

} // namespace sestava
