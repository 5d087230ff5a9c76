// A report whose connection asks for its password while it is prepared
// without a preview: the prompt must show and be answered, not wait for a
// GUI thread that is blocked waiting for the fill.

#include "page/prepared_report.h"
#include "pg/pg_server.h"
#include "rep/rep_data_components.h"
#include "rep/rep_report.h"
#include "fill/main_thread_work.h"
#include "model/data_items.h"
#include "rep/password_prompt.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace sestava;

class TestRepPassword : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void prepareAsksForThePassword();
    void promptShowsWhileTheGuiThreadWaitsForTheFill();

private:
    testing::PgServer m_pg;
    QTemporaryDir m_dir;
};

void TestRepPassword::initTestCase()
{
    QVERIFY2(!testing::PgServer::binaryDir().isEmpty(), "PostgreSQL chybí: nainstalujte balíček postgresql");
    QVERIFY2(m_pg.start(), qPrintable(m_pg.errorText()));
}

void TestRepPassword::prepareAsksForThePassword()
{
    const QString path = m_dir.filePath(u"server.sestava"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Server">
  <data>
    <connection name="Server" driver="PostgreSQL" database="%1" host="%2" port="%3" user="%4"/>
    <query name="Cisla" connection="Server">
      <sql>SELECT 7 AS n</sql>
    </query>
  </data>
  <page name="Strana">
    <band name="Radek" type="MasterData" height="6" dataSet="Cisla">
      <text name="Cislo" width="40" height="6" font="Liberation Sans, 10">
        <content>[Cisla.n]</content>
      </text>
    </band>
  </page>
</sestava>
)"_s.arg(m_pg.database(), m_pg.host(), QString::number(m_pg.port()), m_pg.user())
                   .toUtf8());
    file.close();

    rep::TrepSQLComponents connections(nullptr); // lets templates open their own connections
    rep::TrepReport report(nullptr);
    report.setSilent(true);
    QVERIFY(report.LoadFromFile(path));

    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->setTextValue(m_pg.password());
            dialog->accept();
        }
    });
    answer.start();
    const bool prepared = report.PrepareReport();
    QVERIFY2(asked, qPrintable(report.fillDiagnostics().toString()));
    QVERIFY2(prepared, qPrintable(report.fillDiagnostics().toString()));
    QCOMPARE(report.preparedReport()->totalPages(), 1);
}

// Closing a preview joins its fill on the GUI thread; a fill that asks for a
// password just then must still get its prompt, not wait for ever.
void TestRepPassword::promptShowsWhileTheGuiThreadWaitsForTheFill()
{
    rep::PasswordPrompt prompt(nullptr);
    Connection connection;
    connection.setObjectName(u"Server"_s);
    connection.user = u"uctarna"_s;
    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->setTextValue(u"tajne"_s);
            dialog->accept();
        }
    });
    answer.start();
    std::atomic<bool> done = false;
    std::optional<QString> given;
    std::thread fill([&] {
        given = prompt.password(connection);
        done = true;
    });
    runMainThreadWorkUntil(done);
    fill.join();
    QVERIFY(asked);
    QCOMPARE(given, std::optional<QString>(u"tajne"_s));
}

QTEST_MAIN(TestRepPassword)
#include "tst_rep_password.moc"
