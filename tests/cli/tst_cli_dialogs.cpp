// Dialog pages and asked variables in batch runs: values from -p and the
// templates' own, the control or variable that lacks one named, and the
// exit code of a report that could not be asked for.

#include "cli_process.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the dump command on a template with a row's -p values and checks both the exit code and the
// text that comes out. values_data holds the cases and values() runs them: the expected texts are
// looked for in standard output after exit code 0 and in the error output otherwise. The rows
// share no state, since the program is started anew for each. A separate test checks that the
// general help explains exit code 6, which the rows expect for a missing or unusable value.
QString demoFile(const QString& name)
{
    return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy/"_s + name;
}

QString fixture()
{
    return QStringLiteral(SESTAVA_TEST_DATA) + u"/dialogs/jmeno.sestava"_s;
}

// Gives each value a -p of its own: {dump, file} with {Jmeno=Eva, pocet=2} becomes dump file -p
// Jmeno=Eva -p pocet=2.
QStringList withParameters(QStringList arguments, const QStringList& parameters)
{
    for (const QString& p : parameters)
        arguments << u"-p"_s << p;
    return arguments;
}

} // namespace

class CliDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Exit code 6 means that the name is known but its value is missing or not accepted; a name
    // the report does not have is a usage fault, exit code 2.
    void values_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("expected"); // in the dump (exit 0) or on stderr
        const QString invoice = demoFile(u"faktura.sestava"_s);
        QTest::newRow("invoice, the template's choice") << invoice << QStringList{} << 0
                                                        << QStringList{u"\"Faktura FA-2024-001\""_s};
        QTest::newRow("invoice, -p control") << invoice << QStringList{u"VyberFaktury=FA-2024-009"_s} << 0
                                             << QStringList{u"\"Faktura FA-2024-009\""_s};
        QTest::newRow("invoice, -p the variable it sets") << invoice << QStringList{u"cislo=FA-2024-007"_s} << 0
                                                          << QStringList{u"\"Faktura FA-2024-007\""_s};
        // An empty value after the equals sign does not fall back on the template's own choice:
        // without -p the same report succeeds, with this one it ends with 6.
        QTest::newRow("invoice, empty choice") << invoice << QStringList{u"VyberFaktury="_s} << 6
                                               << QStringList{u"Prvek „VyberFaktury“ (Číslo faktury) dialogu „Faktura“ nemá hodnotu"_s,
                                                              u"-p VyberFaktury=HODNOTA nebo -p cislo=HODNOTA"_s,
                                                              u"nepřipravila"_s};
        QTest::newRow("control lacks a value") << fixture() << QStringList{} << 6
                                               << QStringList{u"Prvek „Jmeno“ (Jméno) dialogu „Komu“ nemá hodnotu"_s,
                                                              u"-p Jmeno=HODNOTA"_s};
        // With Jmeno filled in, the run gets past the control named in the row before and stops at
        // the variable. Vykat is not given in either row and neither message expects it.
        QTest::newRow("asked variable lacks a value") << fixture() << QStringList{u"Jmeno=Eva"_s} << 6
                                                      << QStringList{u"Proměnná sestavy „pocet“ (Počet řádků) nemá hodnotu"_s,
                                                                     u"-p pocet=HODNOTA"_s};
        // The other two values are given and usable, so the refused one is the sole reason to
        // stop.
        QTest::newRow("a value the control cannot take") << fixture()
                                                         << QStringList{u"Jmeno=Eva"_s, u"Vykat=možná"_s, u"pocet=2"_s}
                                                         << 6 << QStringList{u"nepřijme hodnotu „možná“"_s};
        QTest::newRow("everything given") << fixture() << QStringList{u"Jmeno=Eva"_s, u"Vykat=ne"_s, u"pocet=2"_s} << 0
                                          << QStringList{u"\"Eva ty 2\""_s};
        QTest::newRow("unknown name lists the controls") << fixture() << QStringList{u"Nikdo=1"_s} << 2
                                                         << QStringList{u"Prvky jejích dialogů: Jmeno, Vykat."_s};
    }
    void values()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, parameters);
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        const CliResult r = runSestava(withParameters({u"dump"_s, file}, parameters));
        QVERIFY(r.started && !r.crashed);
        QVERIFY2(r.exitCode == exitCode, qPrintable(u"%1: %2"_s.arg(r.exitCode).arg(r.err)));
        // Standard output is kept as bytes and has to be decoded; the error output is already a
        // QString.
        const QString seen = exitCode == 0 ? QString::fromUtf8(r.out) : r.err;
        for (const QString& text : expected)
            QVERIFY2(seen.contains(text), qPrintable(text + u"\n---\n"_s + seen));
        // A refused report must not leave part of a dump in standard output, where a pipe would
        // take it for a result.
        if (exitCode != 0)
            QVERIFY(r.out.isEmpty());
    }

    void helpNamesTheExitCode()
    {
        const CliResult r = runSestava({u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        const QString help = QString::fromUtf8(r.out);
        // The leading spaces and the gap after the 6 are part of the match, so a change in the
        // layout of the help fails here too.
        QVERIFY2(help.contains(u"  6    dialog sestavy nemá potřebné hodnoty"_s), qPrintable(help));
        QVERIFY(help.contains(u"-p PRVEK=HODNOTA"_s));
    }
};

QTEST_GUILESS_MAIN(CliDialogsTest)
#include "tst_cli_dialogs.moc"
