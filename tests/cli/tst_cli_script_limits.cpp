// A report's scripts cannot hold a run hostage: Ctrl+C stops a script that
// never ends, wherever it is stuck (in the handler itself, or in script code
// that runs after it: the text of its error, a getter of the value it
// returns); a script that runs out its time ends the run at its first
// timeout; a script that hoards memory is stopped at the memory bound.
// Each run is a child process waited for with a bound well past what the
// run should take.

#include "cli_process.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QString scriptTemplate(const QString& file)
{
    return QStringLiteral(SESTAVA_TEST_DATA) + u"/scripts/"_s + file;
}

// Starts `sestava export` in `cwd`, optionally sends Ctrl+C after a moment,
// and waits at most `boundMs`. False (and the child killed) when it is still
// running then.
bool exportBounded(QProcess& p, const QString& cwd, const QString& file, bool ctrlC, int boundMs,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    p.setWorkingDirectory(cwd);
    p.setProcessEnvironment(environment);
    p.start(sestavaProgram(), {u"export"_s, scriptTemplate(file), u"-o"_s, u"vystup.pdf"_s});
    if (!p.waitForStarted())
        return false;
    if (ctrlC) {
        if (!waitUntilInterruptible(p.processId()))
            return false;
        QTest::qWait(500); // into the script
        if (p.state() != QProcess::Running)
            return false;
        ::kill(pid_t(p.processId()), SIGINT);
    }
    if (p.waitForFinished(boundMs))
        return true;
    p.kill();
    p.waitForFinished();
    return false;
}

bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class CliScriptLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlCStopsTheScript_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("endless handler") << u"loop.sestava"_s;
        QTest::newRow("endless error text") << u"error_text.sestava"_s;
        QTest::newRow("endless getter of the value") << u"returned_getter.sestava"_s;
    }

    void ctrlCStopsTheScript()
    {
        QFETCH(QString, file);
        QTemporaryDir cwd;
        QProcess p;
        // Well past the script timeout: a run still going then ignores Ctrl+C.
        QVERIFY2(exportBounded(p, cwd.path(), file, true, 20000), "sestava běží i po Ctrl+C");
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 130, qPrintable(err));
        QVERIFY2(err.contains(u"Přerušeno"_s), qPrintable(err));
        // Stopped by the user, not by the timeout.
        QVERIFY2(!err.contains(u"déle než"_s), qPrintable(err));
        QVERIFY(isEmptyFolder(cwd.path()));
    }

    // 20 rows of an expression that never ends: one timeout ends the run
    // with its error instead of twenty.
    void timeoutEndsTheRun()
    {
        QTemporaryDir cwd;
        QProcess p;
        QVERIFY2(exportBounded(p, cwd.path(), u"slow_rows.sestava"_s, false, 40000),
                 "sestava po vypršení času výrazu pokračovala dalšími řádky");
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 3, qPrintable(err));
        QCOMPARE(err.count(u"déle než 5000 ms"_s), 1);
        QVERIFY2(err.contains(u"Cislo"_s), qPrintable(err));
        QVERIFY(isEmptyFolder(cwd.path()));
    }

    // A handler that keeps 8 MB per row in a global: past the bound (here
    // 200 MB) it is stopped like a timeout, with the bound in the message.
    void memoryBoundStopsTheScript()
    {
        QTemporaryDir cwd;
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SESTAVA_SCRIPT_MEMORY_MB"_s, u"200"_s);
        QVERIFY(exportBounded(p, cwd.path(), u"hoarding.sestava"_s, false, 60000, environment));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 3, qPrintable(err));
        QVERIFY2(err.contains(u"„poRadku“"_s) && err.contains(u"200 MB paměti"_s)
                     && err.contains(u"SESTAVA_SCRIPT_MEMORY_MB"_s),
                 qPrintable(err));
        QVERIFY(isEmptyFolder(cwd.path()));
    }
};

QTEST_GUILESS_MAIN(CliScriptLimitsTest)
#include "tst_cli_script_limits.moc"
