// The tool against a real PostgreSQL server started for the test: the
// password comes from the environment variable the connection names (or
// from -p under that name), never from the template, and a query parameter
// given by -p stays data however much SQL it holds.

#include "cli_process.h"

#include "pg/pg_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The template's passwordVariable attribute, the child's environment and the -p argument of
// passwordFromParameter() all take the name from here, so they cannot drift apart.
const QString passwordVariable = u"SESTAVA_TEST_PG_HESLO"_s;
// A value that would drop the table if it were spliced into the SQL text.
const QString hostileName = u"O'Brien'); DROP TABLE lide; --"_s;

// Gives a template with the server's address and user but only the name of the password variable.
// The query binds :jmeno to the report variable jmeno, whose own value is Jiří Dvořák until -p
// jmeno=... replaces it.
QString templateText(const sestava::testing::PgServer& pg)
{
    // The XML declaration has to be the very first text of the file, so it follows the raw
    // string's opening bracket directly. The five values go in through one arg() call, which
    // replaces all markers in a single pass: a value that itself contained %2 would not be
    // expanded again. That overload takes strings, hence the conversion of the port.
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Lidé">
  <data>
    <connection name="Server" driver="PostgreSQL" database="%1" host="%2" port="%3" user="%4" passwordVariable="%5"/>
    <query name="Lide" connection="Server">
      <sql>SELECT jmeno, mesto FROM lide WHERE jmeno = :jmeno</sql>
      <parameter name="jmeno" expression="jmeno"/>
    </query>
  </data>
  <variable name="jmeno" expression="'Jiří Dvořák'"/>
  <page name="Strana">
    <band name="Radek" type="MasterData" height="6" dataSet="Lide">
      <text name="Jmeno" width="120" height="6" font="Liberation Sans, 10">
        <content>[Lide.jmeno] ([Lide.mesto])</content>
      </text>
    </band>
  </page>
</sestava>
)"_s.arg(pg.database(), pg.host(), QString::number(pg.port()), pg.user(), passwordVariable);
}

} // namespace

// One server, one table and one template serve all cases. initTestCase() makes them and the cases
// only read them, so they do not depend on each other's order.
class CliPostgresTest : public QObject {
    Q_OBJECT

    sestava::testing::PgServer m_pg;
    QTemporaryDir m_dir;
    QString m_template;

    // Builds the child's environment. A null password leaves the variable unset, while an empty
    // but non-null one would set it to an empty value.
    QProcessEnvironment environment(const QString& password) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Drop a value inherited from the shell that runs the tests; otherwise the cases that need
        // the variable unset would quietly find one.
        env.remove(passwordVariable);
        if (!password.isNull())
            env.insert(passwordVariable, password);
        return env;
    }

private slots:
    void initTestCase()
    {
        // A skip inside initTestCase() makes Qt Test skip every test function of the class, so
        // none of them has to ask again.
        if (sestava::testing::PgServer::binaryDir().isEmpty())
            QSKIP("PostgreSQL is not installed here");
        QVERIFY2(m_pg.start(), qPrintable(m_pg.errorText()));
        // The third name is hostileName with its quotes doubled for SQL. The hostile value thus
        // has a real row to match, and finding it proves that it arrived unchanged.
        QVERIFY2(m_pg.runSql(u"CREATE TABLE lide (jmeno text, mesto text);"
                             "INSERT INTO lide VALUES ('Jiří Dvořák', 'Brno'), ('Šárka Nováková', 'Plzeň'),"
                             "('O''Brien''); DROP TABLE lide; --', 'Ústí nad Labem');"_s),
                 qPrintable(m_pg.errorText()));
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(u"lide.sestava"_s);
        QFile f(m_template);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope at the end of this function,
        // before any case starts the tool.
        f.write(templateText(m_pg).toUtf8());
    }

    void parameterStaysData_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << u"Jiří Dvořák"_s << u"Jiří Dvořák (Brno)"_s;
        QTest::newRow("quotes and SQL") << hostileName << hostileName + u" (Ústí nad Labem)"_s;
        // Spliced into the text this would read jmeno = 'x' OR '1'='1' and match all three rows.
        // As data it equals no name, so the empty second column stands for no printed row.
        QTest::newRow("always-true condition") << u"x' OR '1'='1"_s << QString();
    }
    void parameterStaysData()
    {
        QFETCH(QString, value);
        QFETCH(QString, printed);
        const CliResult r = runSestava({u"dump"_s, m_template, u"-p"_s, u"jmeno="_s + value}, {},
                                       environment(m_pg.password()));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString dump = QString::fromUtf8(r.out);
        if (printed.isEmpty())
            QVERIFY2(!dump.contains(u"  text Jmeno"_s), qPrintable(dump)); // no row matched
        else
            QVERIFY2(dump.contains(u'"' + printed + u'"'), qPrintable(dump));
        // No case asks for this row, so its name in the dump would mean that the condition was
        // bypassed.
        QVERIFY2(!dump.contains(u"Šárka"_s), qPrintable(dump));
        // The table is still there, with all its rows.
        QVERIFY2(m_pg.runSql(u"DO $$ BEGIN IF (SELECT count(*) FROM lide) <> 3 THEN RAISE 'rows lost'; END IF; END $$;"_s),
                 qPrintable(m_pg.errorText()));
    }

    void passwordFromParameter()
    {
        // The empty braces make a null password, so the variable is unset and -p is its single
        // source. No jmeno is given, so the template's own value picks the row from Brno.
        const CliResult r = runSestava({u"dump"_s, m_template, u"-p"_s, passwordVariable + u'=' + m_pg.password()},
                                       {}, environment({}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QString::fromUtf8(r.out).contains(u"Jiří Dvořák (Brno)"_s));
    }

    void passwordFaults_data()
    {
        QTest::addColumn<QString>("password"); // null: the variable is not set
        QTest::addColumn<QString>("message");
        // Without the variable the message has to name the variable to set; with a wrong password
        // it has to name the connection.
        QTest::newRow("variable not set") << QString() << passwordVariable;
        QTest::newRow("wrong password") << u"spatne-heslo-123"_s << u"Server"_s;
    }
    void passwordFaults()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        const QString pdf = m_dir.filePath(u"lide.pdf"_s);
        const CliResult r = runSestava({u"export"_s, m_template, u"-o"_s, pdf}, {}, environment(password));
        // Look at this first, because an exit code says nothing useful about a process that
        // crashed.
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 4);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
        // A null string counts as contained in any text, so the row without a password would fail
        // here if it were not left out.
        if (!password.isNull())
            QVERIFY2(!r.err.contains(password), "the password must never be printed");
    }
};

QTEST_GUILESS_MAIN(CliPostgresTest)
#include "tst_cli_postgres.moc"
