/*
 * Builds the typed cell value that accompanies a printed text, so that a spreadsheet can hold a
 * number or date and not just its characters. How the value printed under the display format, not
 * its variant type alone, picks the kind; that kind decides which conversion runs and which number
 * format goes with it.
 */
#include "objects/cell_value.h"

#include "script/spreadsheet_format.h"
#include "script/value_conversion.h"

using namespace Qt::StringLiterals;

namespace sestava {

page::SharedCellValue cellValue(const QVariant& value, const QString& printed, const script::DisplayFormat& format,
                                const QString& templateFormat)
{
    using Printed = script::PrintedAs::Kind;
    using Kind = page::CellValue::Kind;
    const script::PrintedAs as = script::printedAs(value, format);
    page::CellValue cell;
    cell.format = templateFormat;
    switch (as.kind) {
    case Printed::Empty:
        // An empty result means that there is no typed value, unlike a cell holding zero or empty
        // text.
        return {};
    case Printed::Number:
    case Printed::Currency:
        cell.kind = as.kind == Printed::Number ? Kind::Number : Kind::Currency;
        cell.number = script::numberFrom(value).value_or(0.0);
        cell.numberFormat = script::spreadsheetNumberFormat(as.pattern);
        break;
    case Printed::Date:
    case Printed::DateTime: {
        const auto calendar = script::calendarFrom(value);
        // A value that cannot be converted to a date gives no cell at all, so no made-up date is
        // passed on. The time case below does the same.
        if (!calendar)
            return {};
        cell.kind = as.kind == Printed::Date ? Kind::Date : Kind::DateTime;
        cell.date = calendar->date;
        // The time is filled in only for the combined kind; a plain date leaves it at its default.
        if (cell.kind == Kind::DateTime)
            cell.time = calendar->time;
        cell.numberFormat = script::spreadsheetDateFormat(as.pattern);
        break;
    }
    case Printed::Time: {
        const auto time = script::timeFrom(value);
        if (!time)
            return {};
        cell.kind = Kind::Time;
        cell.time = *time;
        cell.numberFormat = script::spreadsheetDateFormat(as.pattern);
        break;
    }
    case Printed::Boolean:
        cell.kind = Kind::Bool;
        // Truth is stored as the number 1 or 0, and the number format carries the wording.
        cell.number = script::truthFrom(value).value_or(false) ? 1.0 : 0.0;
        cell.numberFormat = script::spreadsheetBooleanFormat(as.pattern);
        break;
    case Printed::Text:
        cell.kind = Kind::Text;
        cell.text = printed;
        // "@" is the spreadsheet format for text, which keeps digits in a string from being read
        // as a number.
        cell.numberFormat = u"@"_s;
        break;
    }
    return page::SharedCellValue(std::move(cell));
}

} // namespace sestava
