// Bad templates and data: each gives a Czech diagnostic that names the place,
// the exit code of its kind, no crash and no output file (not even a
// temporary one).

#include "cli_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The tests run the real tool on fixtures from the "bad" folder and judge it by its exit code and
// its two output streams. badInput and check share one table of rows, while oneFaultOneMessage has
// its own, with faults that may still let the report print.
class CliBadInputTest : public QObject {
    Q_OBJECT

private slots:
    void badInput_data()
    {
        QTest::addColumn<QString>("file");
        // Applies to dump as well, which goes through the same loop as export.
        QTest::addColumn<int>("exportCode");
        QTest::addColumn<int>("checkCode"); // check reads no data, so data faults pass it
        QTest::addColumn<QStringList>("places"); // each must appear in stderr

        // A place is the file name with a line, and in some rows a column too, as the message
        // prints it. The first item in each row must be the one with the file name, because
        // check() looks at that one alone.
        QTest::newRow("malformed XML") << u"malformed_xml.sestava"_s << 3 << 3
                                       << QStringList{u"malformed_xml.sestava:7:"_s, u"XML"_s};
        QTest::newRow("unknown element") << u"unknown_element.sestava"_s << 3 << 3
                                         << QStringList{u"unknown_element.sestava:8:7:"_s, u"<hologram>"_s};
        QTest::newRow("wrong version") << u"wrong_version.sestava"_s << 3 << 3
                                       << QStringList{u"wrong_version.sestava:2:"_s, u"verze 99"_s};
        QTest::newRow("missing data set") << u"missing_data_set.sestava"_s << 3 << 3
                                          << QStringList{u"missing_data_set.sestava:4:5: chyba: Radky:"_s, u"„Objednavky“"_s};
        QTest::newRow("bad expression") << u"bad_expression.sestava"_s << 3 << 3
                                        << QStringList{u"bad_expression.sestava:5:7: chyba: Vypocet"_s, u"sloupec 12"_s};
        QTest::newRow("script syntax error") << u"script_syntax.sestava"_s << 3 << 3
                                             << QStringList{u"script_syntax.sestava: chyba:"_s, u"na řádku 3"_s};
        // A script that throws shows its fault only when it runs, so check passes with 0. The
        // syntax error in the row above is found without running and gives 3 for both.
        QTest::newRow("script throws") << u"script_throws.sestava"_s << 3 << 0
                                       << QStringList{u"script_throws.sestava:8:5: chyba: Titul:"_s,
                                                      u"„predTiskem“"_s, u"na řádku 3"_s};
        QTest::newRow("unknown field of a file") << u"unknown_field.sestava"_s << 3 << 3
                                                 << QStringList{u"unknown_field.sestava:8:7: chyba: Cena"_s, u"„P.cena“"_s};
        QTest::newRow("missing picture") << u"missing_picture.sestava"_s << 3 << 3
                                         << QStringList{u"missing_picture.sestava:5:7: chyba: Logo:"_s,
                                                        u"obrazky/logo_firmy.png"_s};
        // The one row with exit code 4: the template is sound and the data source is what fails.
        // check does not open the database, so it ends with 0.
        QTest::newRow("missing database file") << u"missing_database.sestava"_s << 4 << 0
                                               << QStringList{u"missing_database.sestava:5:5: chyba: Zakaznici:"_s,
                                                              u"data/firma.sqlite"_s, u"„Firma“"_s};
    }

    void badInput()
    {
        QFETCH(QString, file);
        QFETCH(int, exportCode);
        QFETCH(QStringList, places);
        const QString source = QStringLiteral(SESTAVA_TEST_DATA) + u"/bad/"_s + file;
        QTemporaryDir out;
        QVERIFY(out.isValid());

        // The commands share one folder that is inspected after the loop, so a file left by either
        // of them fails the test.
        for (const QString& command : {u"export"_s, u"dump"_s}) {
            QStringList arguments{command, source};
            if (command == u"export")
                arguments << u"-o"_s << out.filePath(u"vystup.pdf"_s);
            // With the output folder as the working folder, a file written under a relative name
            // would be found there too.
            const CliResult r = runSestava(arguments, out.path());
            QVERIFY(r.started);
            QVERIFY2(!r.crashed, qPrintable(r.err));
            // QVERIFY2 is used instead of QCOMPARE so that a failure prints the command and the
            // whole stderr next to the two codes.
            QVERIFY2(r.exitCode == exportCode,
                     qPrintable(u"%1: kód %2, čekán %3\n%4"_s.arg(command).arg(r.exitCode).arg(exportCode).arg(r.err)));
            QVERIFY2(r.err.contains(u"chyba: "_s), qPrintable(r.err));
            for (const QString& place : places)
                QVERIFY2(r.err.contains(place), qPrintable(u"„%1“ chybí v:\n%2"_s.arg(place, r.err)));
            // Matters most for dump, whose result goes to stdout: a failed run must not leave part
            // of it there.
            QVERIFY2(r.out.isEmpty(), r.out.constData());
        }
        // Hidden entries are included so that a temporary file with a leading dot counts as well.
        // The . and .. entries are left out, or no folder would ever be empty.
        QVERIFY2(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 qPrintable(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u", ")));
    }

    void check()
    {
        QFETCH(QString, file);
        QFETCH(int, checkCode);
        QFETCH(QStringList, places);
        const CliResult r = runSestava({u"check"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/bad/"_s + file});
        QVERIFY2(!r.crashed, qPrintable(r.err));
        QVERIFY2(r.exitCode == checkCode, qPrintable(u"kód %1\n%2"_s.arg(r.exitCode).arg(r.err)));
        // Rows with code 0 hold faults that check cannot see, so there is no message to look for.
        if (checkCode != 0)
            QVERIFY2(r.err.contains(places.first()), qPrintable(r.err));
    }
    // Qt Test finds the data of a test by the _data suffix, so this name has to follow the name of
    // check().
    void check_data() { badInput_data(); }

    // A template that cannot be read is the fault to report, whatever the
    // -p values say.
    void templateFaultBeforeParameters()
    {
        const QString source = QStringLiteral(SESTAVA_TEST_DATA) + u"/bad/malformed_xml.sestava"_s;
        QTemporaryDir out;
        for (const QString& command : {u"check"_s, u"export"_s}) {
            // The parameter is given on purpose beside a template that cannot be read, so two
            // complaints would be possible.
            QStringList arguments{command, source, u"-p"_s, u"rok=2024"_s};
            if (command == u"export")
                arguments << u"-o"_s << out.filePath(u"vystup.pdf"_s);
            const CliResult r = runSestava(arguments, out.path());
            QVERIFY2(r.exitCode == 3, qPrintable(u"%1: kód %2\n%3"_s.arg(command).arg(r.exitCode).arg(r.err)));
            QVERIFY2(r.err.contains(u"malformed_xml.sestava:7:"_s), qPrintable(r.err));
            // stderr must not speak of a variable, because the template was never read and its
            // variables are unknown.
            QVERIFY2(!r.err.contains(u"proměnnou"_s), qPrintable(r.err));
        }
    }

    // Each fixture has one fault: every command names it once, and what the
    // message says happens is what happens.
    void oneFaultOneMessage_data()
    {
        QTest::addColumn<QString>("file");
        // The leading space and the colon belong to the text: " Radek:" matches the name of the
        // item as a whole and not a longer name that ends the same way.
        QTest::addColumn<QString>("object"); // the item at fault, as the message names it
        // Code 0 marks a fault that is reported while the report still prints; code 3 one that
        // stops it.
        QTest::addColumn<int>("exitCode");   // of check and of dump
        QTest::addColumn<QString>("says");    // what the message tells
        QTest::addColumn<QString>("printed"); // text the dump must hold once ("" when none)

        QTest::newRow("unknown data set on a band") << u"missing_data_set.sestava"_s << u" Radky:"_s << 3
                                                    << u"neznámou datovou sadu „Objednavky“"_s << QString();
        QTest::newRow("unknown style") << u"unknown_style.sestava"_s << u" Nadpis:"_s << 0
                                       << u"neznámý styl „Zadny“"_s << u"Nadpis"_s;
        QTest::newRow("group without condition") << u"group_without_condition.sestava"_s << u" Skupina:"_s << 3
                                                 << u"nemá podmínku"_s << QString();
        // The message promises that the band prints once, and the dump has to agree by holding its
        // text exactly once.
        QTest::newRow("data band without data") << u"band_without_rows.sestava"_s << u" Radek:"_s << 0
                                                << u"vytiskne se jednou"_s << u"Jediný řádek"_s;
    }

    void oneFaultOneMessage()
    {
        QFETCH(QString, file);
        QFETCH(QString, object);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(QString, printed);
        const QString source = QStringLiteral(SESTAVA_TEST_DATA) + u"/bad/"_s + file;
        for (const QString& command : {u"check"_s, u"dump"_s}) {
            const CliResult r = runSestava({command, source});
            QVERIFY2(!r.crashed, qPrintable(r.err));
            QVERIFY2(r.exitCode == exitCode, qPrintable(u"%1: kód %2\n%3"_s.arg(command).arg(r.exitCode).arg(r.err)));
            // Only lines that name the item are counted, so other lines on stderr do not disturb
            // the test. A fault reported twice gives two lines and fails.
            const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts).filter(object);
            // The size is tested first, so front() is not called on an empty list.
            QVERIFY2(lines.size() == 1 && lines.front().contains(says), qPrintable(command + u":\n"_s + r.err));
            if (command == u"dump" && !printed.isEmpty()) {
                // Keeps just the text items of the dump, so the same words elsewhere in it do not
                // add to the count.
                const QStringList texts = QString::fromUtf8(r.out).split(u'\n').filter(u"  text "_s);
                // Zero means the item was lost despite the message, two or more that it was
                // printed repeatedly.
                QCOMPARE(texts.filter(printed).size(), 1);
            }
        }
    }
};

// The tool runs in its own process, so the test itself needs no display.
QTEST_GUILESS_MAIN(CliBadInputTest)
#include "tst_cli_bad_input.moc"
