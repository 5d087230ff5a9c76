/*
 * Supplies the fixtures for tests that print reports: a small SQLite database of people, templates
 * as UTF-8 XML, and a catcher that records previews and dismisses them. The people template
 * selects from the table osoby that writePeopleDatabase creates, so the database has to be written
 * before such a report is prepared. PreviewCatcher hooks the form's report object and polls an
 * opened window until it can be recorded, so it has to exist before the print command runs.
 */
#include "test_reports.h"

#include "app/Unit2.h"
#include "page/page_dump.h"
#include "preview/preview_window.h"
#include "rep/rep_report.h"

#include <QAction>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs statements on the file through a connection of its own, closed afterwards.
void execute(const QString &databaseFile, const std::function<void(QSqlQuery &)> &work)
{
    const QString connection = u"test_reports_%1"_s.arg(databaseFile);
    {
        // The inner block destroys the query and the database handle before removeDatabase; Qt
        // requires that no handle or query still uses a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(databaseFile);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        work(query);
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

void writePeopleDatabase(const QString &file, int rows)
{
    execute(file, [rows](QSqlQuery &query) {
        QVERIFY(query.exec(u"CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT)"_s));
        query.prepare(u"INSERT INTO osoby (jmeno) VALUES (?)"_s);
        for (int i = 1; i <= rows; ++i) {
            // Positional binding starts again after exec(), so the statement prepared once serves
            // the whole loop. With rows = 0 the table is created and stays empty.
            query.addBindValue(u"Osoba %1 Šťastná"_s.arg(i));
            QVERIFY(query.exec());
        }
    });
}

void addPerson(const QString &databaseFile, const QString &name)
{
    execute(databaseFile, [&name](QSqlQuery &query) {
        query.prepare(u"INSERT INTO osoby (jmeno) VALUES (?)"_s);
        query.addBindValue(name);
        QVERIFY(query.exec());
    });
}

QByteArray peopleTemplate(const QString &title, const QString &databaseFile)
{
    // Both values are escaped because they land in attributes as well as in element text. The
    // two-argument arg() fills the places in one pass, so a "%2" inside the title is left as it
    // is.
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="%1">
  <data>
    <connection name="Db" database="%2"/>
    <query name="Osoby" connection="Db">
      <sql>SELECT jmeno FROM osoby ORDER BY id</sql>
    </query>
  </data>
  <page name="Strana">
    <band name="Titul" type="ReportTitle" height="10">
      <text name="Nadpis" width="190" height="8">
        <content>%1</content>
      </text>
    </band>
    <band name="Radek" type="MasterData" height="6" dataSet="Osoby">
      <text name="Jmeno" width="100" height="6">
        <content>[Osoby.jmeno]</content>
      </text>
    </band>
  </page>
</sestava>
)"_s.arg(title.toHtmlEscaped(), databaseFile.toHtmlEscaped())
        .toUtf8();
}

QByteArray faultyTemplate()
{
    // The declaration has to stay on the first line and the text element on the fifth: the main
    // window test looks for ":5" after the file name.
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Vadná">
  <page name="Strana">
    <band name="Radek" type="ReportTitle" height="6">
      <text name="Nadpis" width="100" height="6" hAlign="Nikam">
        <content>Nadpis zůstal</content>
      </text>
    </band>
  </page>
</sestava>
)"_s.toUtf8();
}

PreviewCatcher::PreviewCatcher(const stitkar2::TForm1 &form)
{
    auto *report = form.findChild<sestava::rep::TrepReport *>(u"repReport1"_s);
    QVERIFY(report);
    connect(report, &sestava::rep::TrepReport::previewOpened, this, [this](sestava::preview::PreviewWindow *window) {
        auto *timer = new QTimer(window);
        // The timer belongs to the window and the window is also the context object, so polling
        // ends with the window if it closes early.
        connect(timer, &QTimer::timeout, window, [this, window, timer] {
            const auto prepared = window->preparedReport();
            if (!prepared || !prepared->pages().finished() || !window->isVisible())
                return;
            timer->stop();
            Shown shown;
            shown.title = window->windowTitle();
            shown.dump = sestava::page::dumpPreparedReport(*prepared);
            shown.zoom = window->zoom();
            for (const QAction *action : window->findChild<QToolBar *>(u"previewToolBar"_s)->actions())
                if (action->isVisible() && !action->objectName().isEmpty())
                    shown.visibleButtons << action->objectName();
            for (const QAction *item : window->findChild<QMenu *>(u"exportMenu"_s)->actions())
                shown.exportFormats << item->objectName();
            // Sharing ownership keeps the prepared report alive after its window closes, so
            // pointers from two previews can be compared without an address being reused.
            shown.prepared = prepared;
            shown_.append(shown);
            window->reject();
        });
        timer->start(10);
    });
}
