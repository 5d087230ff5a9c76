// Display formats: the Czech defaults, number and date patterns, ISO date
// strings from SQLite, booleans, hidden zeros and empty values.

#include "script/display_format.h"
#include "script/spreadsheet_format.h"

#include <QDateTime>
#include <QTest>

#include <cmath>
#include <limits>

using sestava::script::DisplayFormat;
using sestava::script::formatValue;
using Kind = DisplayFormat::Kind;

// Lets the enum be a column type in the test table and be fetched from it. The macro has to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(DisplayFormat::Kind)

namespace {
// Shorthand for the no-break space of Czech digit groups.
QString nb(const char* text)
{
    // Every underscore becomes a no-break space, while a plain space stays plain, so one expected
    // text can hold both.
    return QString::fromUtf8(text).replace(u'_', QChar(0x00a0));
}
} // namespace

class TestDisplayFormat : public QObject {
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("hideZeros");
        QTest::addColumn<QString>("expected");

        // A null that still has a type, as opposed to the invalid QVariant() further down; both
        // are expected to print as nothing.
        const QVariant null = QVariant(QMetaType(QMetaType::Double));
        QTest::newRow("none: integer") << QVariant(1234567) << Kind::None << "" << false << "1234567";
        QTest::newRow("none: whole double") << QVariant(3.0) << Kind::None << "" << false << "3";
        QTest::newRow("none: double") << QVariant(1234.5) << Kind::None << "" << false << "1234,5";
        // The sum is stored as 0.30000000000000004; cut to fifteen significant digits it is 0,3
        // again.
        QTest::newRow("none: binary noise") << QVariant(0.1 + 0.2) << Kind::None << "" << false << "0,3";
        QTest::newRow("none: negative") << QVariant(-0.25) << Kind::None << "" << false << "-0,25";
        // Every value a decimal of up to fifteen digits prints as that decimal.
        QTest::newRow("none: large amount") << QVariant(799851.81) << Kind::None << "" << false << "799851,81";
        QTest::newRow("none: sum of amounts") << QVariant(46407552.33) << Kind::None << "" << false << "46407552,33";
        // The nearest double below the amount, about 0.000000007 less. The difference lies beyond
        // the fifteenth digit, so the printed amount stays the same.
        QTest::newRow("none: sum a bit off") << QVariant(std::nextafter(46407552.33, 0.0)) << Kind::None << ""
                                             << false << "46407552,33";
        QTest::newRow("none: fifteen digits") << QVariant(1234567890.12345) << Kind::None << "" << false
                                              << "1234567890,12345";
        QTest::newRow("none: small") << QVariant(0.000123) << Kind::None << "" << false << "0,000123";
        // Negative zero compares equal to zero but keeps its sign bit, which must not print as a
        // minus.
        QTest::newRow("none: negative zero") << QVariant(-0.0) << Kind::None << "" << false << "0";
        // Widened to a double, 0.1f is 0.10000000149..., and fifteen digits would show that noise.
        // A float therefore needs fewer digits than a double.
        QTest::newRow("none: float") << QVariant(0.1f) << Kind::None << "" << false << "0,1";
        QTest::newRow("none: large whole double") << QVariant(1e20) << Kind::None << "" << false
                                                  << "100000000000000000000";
        // This whole number has sixteen digits, so the limit of fifteen cannot apply to it:
        // rounded, it would end in 990 and not 994.
        QTest::newRow("none: 2^53 + 2") << QVariant(9007199254740994.0) << Kind::None << "" << false
                                        << "9007199254740994";
        // Here the plain form ends: 1e20 above is still written out in full, 1e21 gets an
        // exponent.
        QTest::newRow("none: exponent") << QVariant(1e21) << Kind::None << "" << false << "1E+21";
        QTest::newRow("none: tiny") << QVariant(-1.5e-8) << Kind::None << "" << false << "-1,5E-08";
        // One past 2^53 in size, which a double cannot hold: passed through one, it would end in
        // 992. Integers have to be printed as integers.
        QTest::newRow("none: large integer") << QVariant(qlonglong(-9007199254740993)) << Kind::None << "" << false
                                             << "-9007199254740993";
        // The largest unsigned 64-bit value; read as a signed number it would print as -1.
        QTest::newRow("none: unsigned") << QVariant(qulonglong(18446744073709551615u)) << Kind::None << "" << false
                                        << "18446744073709551615";
        QTest::newRow("none: infinity") << QVariant(-std::numeric_limits<double>::infinity()) << Kind::None << ""
                                        << false << "-∞";
        QTest::newRow("none: not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << Kind::None
                                            << "" << false << "NaN";
        // The char types have type ids of their own in QVariant, so they are tried apart from int;
        // -5 has to come out as a number, not as a character.
        QTest::newRow("number: signed char") << QVariant::fromValue<signed char>(-5) << Kind::Number << "" << false
                                             << "-5,00";
        QTest::newRow("number: unsigned char") << QVariant::fromValue<uchar>(200) << Kind::Number << "" << false
                                               << "200,00";
        QTest::newRow("number: unsigned long") << QVariant::fromValue<ulong>(1234) << Kind::Number << "" << false
                                               << nb("1_234,00");
        QTest::newRow("number: infinity") << QVariant(std::numeric_limits<double>::infinity()) << Kind::Number << ""
                                          << false << "∞";
        QTest::newRow("none: text") << QVariant(QStringLiteral("Žluťoučký kůň")) << Kind::None << "" << false << "Žluťoučký kůň";
        // Without a format a string is left alone even if it looks like a date. Under Kind::Date
        // the same string is parsed and prints as 5. 3. 2024.
        QTest::newRow("none: ISO string stays text") << QVariant(QStringLiteral("2024-03-05")) << Kind::None << "" << false << "2024-03-05";
        QTest::newRow("none: date") << QVariant(QDate(2024, 3, 5)) << Kind::None << "" << false << "5. 3. 2024";
        QTest::newRow("none: boolean") << QVariant(true) << Kind::None << "" << false << "Ano";
        QTest::newRow("none: null") << null << Kind::None << "" << false << "";
        QTest::newRow("none: invalid") << QVariant() << Kind::None << "" << false << "";

        QTest::newRow("number") << QVariant(1234.5) << Kind::Number << "" << false << nb("1_234,50");
        QTest::newRow("number: millions") << QVariant(-1234567.891) << Kind::Number << "" << false << nb("-1_234_567,89");
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2,67. The expected 2,68 needs rounding of the decimal digits.
        QTest::newRow("number: half away") << QVariant(2.675) << Kind::Number << "" << false << "2,68";
        // The value rounds to zero at two decimals, and the minus sign has to go with it.
        QTest::newRow("number: no negative zero") << QVariant(-0.001) << Kind::Number << "" << false << "0,00";
        QTest::newRow("number: small") << QVariant(7) << Kind::Number << "" << false << "7,00";
        // Text from the database has a decimal point whatever the output language; it is read as a
        // number and then printed with a comma.
        QTest::newRow("number: string from SQLite") << QVariant(QStringLiteral("12345.678")) << Kind::Number << "" << false << nb("12_345,68");
        QTest::newRow("number: not a number") << QVariant(QStringLiteral("n/a")) << Kind::Number << "" << false << "n/a";
        // Grouping comes from the comma in the pattern: this one has none and gives 1234,6, while
        // the next one has it and separates the thousands.
        QTest::newRow("number: pattern 0.0") << QVariant(1234.56) << Kind::Number << "0.0" << false << "1234,6";
        QTest::newRow("number: pattern #,##0") << QVariant(1234.56) << Kind::Number << "#,##0" << false << nb("1_235");
        QTest::newRow("number: optional decimals") << QVariant(2.5) << Kind::Number << "#,##0.0#" << false << "2,5";
        // The # allows a second decimal without asking for it. The value 2.125 is an exact half,
        // and it rounds away from zero to 2,13, not to the even 2,12.
        QTest::newRow("number: optional decimals used") << QVariant(2.125) << Kind::Number << "#,##0.0#" << false << "2,13";
        QTest::newRow("number: zero padding") << QVariant(7) << Kind::Number << "000" << false << "007";

        QTest::newRow("currency") << QVariant(1234.5) << Kind::Currency << "" << false << nb("1_234,50_Kč");
        // The space before Kč is plain here because it is taken from the pattern as written; the
        // default format above uses a no-break space there.
        QTest::newRow("currency: own pattern") << QVariant(99999.4) << Kind::Currency << "#,##0 Kč" << false << nb("99_999 Kč");
        QTest::newRow("currency: prefix") << QVariant(5) << Kind::Currency << "EUR 0.00" << false << "EUR 5,00";

        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << Kind::Date << "" << false << "5. 3. 2024";
        QTest::newRow("date: ISO string") << QVariant(QStringLiteral("2024-03-05")) << Kind::Date << "" << false << "5. 3. 2024";
        QTest::newRow("date: ISO date-time") << QVariant(QStringLiteral("2024-03-05 23:30:00")) << Kind::Date << "" << false << "5. 3. 2024";
        QTest::newRow("date: ISO with T") << QVariant(QStringLiteral("2024-12-31T08:00:00")) << Kind::Date << "dd.MM.yyyy" << false << "31.12.2024";
        QTest::newRow("date: own pattern") << QVariant(QDate(2024, 3, 5)) << Kind::Date << "dd.MM.yyyy" << false << "05.03.2024";
        // The month is in the genitive, března, as Czech needs it after a day, and not březen.
        QTest::newRow("date: month name") << QVariant(QDate(2024, 3, 5)) << Kind::Date << "d. MMMM yyyy" << false << "5. března 2024";
        QTest::newRow("date: not a date") << QVariant(QStringLiteral("zítra")) << Kind::Date << "" << false << "zítra";
        QTest::newRow("time") << QVariant(QTime(14, 5, 30)) << Kind::Time << "" << false << "14:05";
        QTest::newRow("time: from date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7))) << Kind::Time << "" << false << "9:07";
        QTest::newRow("time: ISO string") << QVariant(QStringLiteral("14:05:30")) << Kind::Time << "HH:mm:ss" << false << "14:05:30";
        // The Z marks UTC, and 10:00 UTC is 11:00 in Czech winter time, so the zone is converted
        // and not dropped.
        QTest::newRow("date-time: ISO with zone") << QVariant(QStringLiteral("2024-03-05T10:00:00Z")) << Kind::DateTime << "" << false << "5. 3. 2024 11:00";
        // Has the shape of an ISO date but no such month or day, so it prints unchanged like text
        // that is no date.
        QTest::newRow("date: impossible ISO date") << QVariant(QStringLiteral("2024-13-45")) << Kind::Date << "" << false << "2024-13-45";
        QTest::newRow("date: two-digit year") << QVariant(QDate(2024, 3, 5)) << Kind::Date << "d.M.yy" << false << "5.3.24";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5))) << Kind::DateTime << "" << false << "5. 3. 2024 14:05";

        QTest::newRow("boolean true") << QVariant(true) << Kind::Boolean << "" << false << "Ano";
        QTest::newRow("boolean false") << QVariant(false) << Kind::Boolean << "" << false << "Ne";
        QTest::newRow("boolean from 0/1") << QVariant(1) << Kind::Boolean << "" << false << "Ano";
        // The first half of the pattern is for true and the second for false, so 0 picks
        // nezaplaceno.
        QTest::newRow("boolean pattern") << QVariant(0) << Kind::Boolean << "zaplaceno;nezaplaceno" << false << "nezaplaceno";
        QTest::newRow("boolean from text") << QVariant(QStringLiteral("false")) << Kind::Boolean << "" << false << "Ne";
        // For a boolean, 0 is an answer and not an empty amount, so hideZeros leaves it alone.
        QTest::newRow("boolean zero stays with hideZeros") << QVariant(0) << Kind::Boolean << "" << true << "Ne";

        // With Kind::Custom the pattern settles what is printed: the rows here use the same kind
        // for a number, a date and a boolean.
        QTest::newRow("custom number") << QVariant(1234.5) << Kind::Custom << "#,##0.00" << false << nb("1_234,50");
        QTest::newRow("custom number suffix") << QVariant(1234.5) << Kind::Custom << "#,##0 Kč" << false << nb("1_235 Kč");
        QTest::newRow("custom date") << QVariant(QDate(2024, 3, 5)) << Kind::Custom << "dd.MM.yyyy" << false << "05.03.2024";
        QTest::newRow("custom date from ISO") << QVariant(QStringLiteral("2024-03-05")) << Kind::Custom << "dd.MM.yyyy" << false << "05.03.2024";
        QTest::newRow("custom boolean") << QVariant(true) << Kind::Custom << "Ano;Ne" << false << "Ano";
        // The text cannot be read as the number that the pattern asks for, so it passes through as
        // it is.
        QTest::newRow("custom text unchanged") << QVariant(QStringLiteral("Brno")) << Kind::Custom << "#,##0.00" << false << "Brno";

        QTest::newRow("hide zeros") << QVariant(0.0) << Kind::Number << "" << true << "";
        // The text is judged by its value, so "0.00" counts as zero too.
        QTest::newRow("hide zeros: zero text") << QVariant(QStringLiteral("0.00")) << Kind::Currency << "" << true << "";
        QTest::newRow("hide zeros: plain") << QVariant(0) << Kind::None << "" << true << "";
        QTest::newRow("hide zeros: not zero") << QVariant(0.5) << Kind::Number << "" << true << "0,50";
        QTest::newRow("null number") << null << Kind::Number << "" << false << "";
        QTest::newRow("null date") << QVariant(QMetaType(QMetaType::QDate)) << Kind::Date << "" << false << "";
    }

    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(Kind, kind);
        QFETCH(QString, pattern);
        QFETCH(bool, hideZeros);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, DisplayFormat{kind, pattern, hideZeros}), expected);
    }

    // Patterns as spreadsheet number formats: the cell shows what printed.
    void spreadsheetFormats_data()
    {
        // The number chooses one of three converters in the test below; a row with the wrong one
        // would be run through another converter's rules.
        QTest::addColumn<int>("kind"); // 0 number, 1 date, 2 yes/no
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, int kind, const char* pattern, const char* expected) {
            QTest::newRow(name) << kind << QString::fromUtf8(pattern) << QString::fromUtf8(expected);
        };
        row("grouped, two decimals", 0, "#,##0.00", "#,##0.00");
        // The no-break space turns into a plain one and stays outside the quotes, which hold just
        // the letters.
        row("currency with a no-break space", 0, "#,##0.00\u00a0Kč", "#,##0.00 \"Kč\"");
        row("optional decimals", 0, "0.0##", "0.0##");
        row("leading zeros", 0, "000", "000");
        row("grouping with leading zeros", 0, "#,000", "#,000");
        row("text around the digits", 0, "cca #,##0 ks", "\"cca\" #,##0 \"ks\"");
        // A quote mark cannot stand inside quoted text, so it is written with a backslash before
        // it, and the x after it is quoted as usual.
        row("a quote in the text", 0, "0 \"x", "0 \\\"\"x\"");
        // A pattern without digit places has nowhere to put the number, so the cell gets the
        // General format.
        row("no digits", 0, "Kč", "General");
        row("Czech date", 1, "d. M. yyyy", "d. m. yyyy");
        row("padded date", 1, "dd.MM.yyyy", "dd.mm.yyyy");
        row("two-digit year", 1, "d.M.yy", "d.m.yy");
        // Months and minutes both end up as the letter m; a spreadsheet takes it for minutes when
        // it follows the hours.
        row("date and time", 1, "d. M. yyyy H:mm", "d. m. yyyy h:mm");
        row("seconds and milliseconds", 1, "HH:mm:ss.zzz", "hh:mm:ss.000");
        row("twelve-hour clock", 1, "h:mm AP", "h:mm AM/PM");
        row("names of days and months", 1, "dddd d. MMMM yyyy", "dddd d. mmmm yyyy");
        // Single quotes mark literal text in the date pattern, double quotes do so in a
        // spreadsheet.
        row("quoted text", 1, "'den' d", "\"den\" d");
        row("ISO with a quoted T", 1, "yyyy-MM-dd'T'HH:mm", "yyyy-mm-dd\"T\"hh:mm");
        // Spreadsheet sections stand for positive, negative and zero. The yes text is therefore
        // given twice, so that 1 and -1 both show Ano and 0 shows Ne.
        row("yes and no", 2, "Ano;Ne", "\"Ano\";\"Ano\";\"Ne\"");
    }
    void spreadsheetFormats()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QString got = kind == 0 ? sestava::script::spreadsheetNumberFormat(pattern)
            : kind == 1               ? sestava::script::spreadsheetDateFormat(pattern)
                                      : sestava::script::spreadsheetBooleanFormat(pattern);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_display_format.moc"
