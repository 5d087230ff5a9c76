#pragma once
// Reports built in code for the format and validator tests.

#include "model/report.h"

namespace sestava::test {

// Adds SampleObject to the template kinds.
void registerSampleKind();

// A report that sets a non-default value of every kind of property and uses
// every data item kind, page-level band and band nesting.
void buildFullReport(Report& report);

// Compares two item trees: kinds, every stored property and children in order.
// Empty when equal, else where they first differ.
QString treeDifference(const ReportItem& a, const ReportItem& b);

} // namespace sestava::test
