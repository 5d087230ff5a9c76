#pragma once
// The bands around an object that walk a data set: a kind that reads a data
// set of its own must not reopen one of theirs under their cursor.

#include <QString>

namespace sestava {

class Band;
class ReportItem;

// The innermost band around `item` whose data set is `dataSet`; nullptr if none.
const Band* bandWalking(const ReportItem& item, const QString& dataSet);

} // namespace sestava
