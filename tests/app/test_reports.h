#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace sestava::page {
class PreparedReport;
}
namespace stitkar2 {
class TForm1;
}

// A real SQLite file of people with Czech names: "Osoba 1 Šťastná" ... "Osoba <rows> Šťastná".
void writePeopleDatabase(const QString &file, int rows);
// Appends one person named name.
void addPerson(const QString &databaseFile, const QString &name);

// A template titled title that lists the people of databaseFile (an absolute path).
QByteArray peopleTemplate(const QString &title, const QString &databaseFile);
// A template the loader finds a fault in (text "Nadpis" has an unknown alignment, on
// line 5 of the file); the text itself still prints "Nadpis zůstal".
QByteArray faultyTemplate();

// Lets every preview that the window's report object opens finish preparing, notes
// what it showed and closes it, as a user who has looked at it would.
class PreviewCatcher : public QObject
{
public:
    struct Shown
    {
        QString title;
        QString dump;          // the prepared report as text
        double zoom = 0;
        QStringList visibleButtons; // names of the toolbar's visible actions
        QStringList exportFormats;  // ids in the export menu
        std::shared_ptr<const sestava::page::PreparedReport> prepared;
    };

    explicit PreviewCatcher(const stitkar2::TForm1 &form);

    const QList<Shown> &shown() const { return shown_; }

private:
    QList<Shown> shown_;
};
