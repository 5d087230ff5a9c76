// Usage errors, help and version of the command-line tool.

#include "cli_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the command-line tool as a child process and judges it by exit code, output streams and the
// files it leaves behind. Each row of a `_data` slot is one run of the test slot it is named
// after. Wrong arguments must give exit code 2 with the reason in `err`, while help and version
// must give 0 with their text in `out`. The demo template is only read; the test that risks
// overwriting a template works on a copy.
class CliUsageTest : public QObject {
    Q_OBJECT

    static QString demoTemplate() { return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy/zakaznici.sestava"_s; }

private slots:
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString t = demoTemplate();
        QTest::newRow("no command") << QStringList{} << u"Chybí příkaz"_s;
        QTest::newRow("unknown command") << QStringList{u"tisk"_s, t} << u"Neznámý příkaz „tisk“"_s;
        QTest::newRow("no template") << QStringList{u"export"_s} << u"Chybí šablona"_s;
        QTest::newRow("two templates") << QStringList{u"check"_s, t, t} << u"Nadbytečný argument"_s;
        QTest::newRow("unknown option") << QStringList{u"dump"_s, t, u"--rychle"_s} << u"rychle"_s;
        QTest::newRow("option without value") << QStringList{u"export"_s, t, u"-o"_s} << u"-o"_s;
        QTest::newRow("unknown format") << QStringList{u"export"_s, t, u"-f"_s, u"odt"_s} << u"Neznámý formát „odt“"_s;
        QTest::newRow("parameter without =") << QStringList{u"export"_s, t, u"-p"_s, u"mesto"_s}
                                             << u"Parametr „mesto“ má mít tvar JMÉNO=HODNOTA"_s;
        // `=1` does contain the equals sign, so looking for that alone would accept it; the part
        // before it must not be empty either.
        QTest::newRow("parameter with empty name") << QStringList{u"dump"_s, t, u"-p"_s, u"=1"_s}
                                                   << u"JMÉNO=HODNOTA"_s;
        // `neni=1` is well formed, so this fault shows only when the name is compared with the
        // report's own variables.
        QTest::newRow("parameter the report lacks") << QStringList{u"check"_s, t, u"-p"_s, u"neni=1"_s}
                                                    << u"Sestava nemá proměnnou „neni“"_s;
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // A fresh working folder for each row, so that a file written under a relative or default
        // name lands here and fails the emptiness check at the end.
        QTemporaryDir folder;
        const CliResult r = runSestava(arguments, folder.path());
        // An exit code means something only if the process started and ended by itself, so both
        // are checked first.
        QVERIFY(r.started);
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(r.err.contains(u"--help"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    // A slip of -o must not overwrite the template with the PDF.
    void outputOntoTemplate()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath(u"zakaznici.sestava"_s);
        QVERIFY(QFile::copy(demoTemplate(), copy));
        // The template is named relative to the working folder and the output by its full path:
        // the two strings differ, yet mean the same file.
        const CliResult r = runSestava({u"export"_s, u"zakaznici.sestava"_s, u"-o"_s, copy}, folder.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"ze kterého sestava čte"_s), qPrintable(r.err));
        QFile original(demoTemplate()), kept(copy);
        QVERIFY(original.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), original.readAll());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tool") << QStringList{u"--help"_s} << u"Návratové kódy"_s;
        QTest::newRow("export") << QStringList{u"export"_s, u"--help"_s} << u"Použití: sestava export ŠABLONA"_s;
        QTest::newRow("check") << QStringList{u"check"_s, u"-h"_s} << u"Použití: sestava check ŠABLONA"_s;
        QTest::newRow("dump") << QStringList{u"dump"_s, u"--help"_s} << u"Použití: sestava dump ŠABLONA"_s;
        // Only the leading `0.` is fixed, so a new minor version passes, but 1.0 would need this
        // row changed.
        QTest::newRow("version") << QStringList{u"--version"_s} << u"sestava 0."_s;
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const CliResult r = runSestava(arguments);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QString::fromUtf8(r.out).contains(expected), r.out.constData());
    }
};

QTEST_GUILESS_MAIN(CliUsageTest)
#include "tst_cli_usage.moc"
