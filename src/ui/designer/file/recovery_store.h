#pragma once
// Recovery copies of templates being edited, in the user's data folder
// (QStandardPaths::AppDataLocation + "/obnova"). The designer writes one
// every few minutes while a template has unsaved changes and removes it when
// the window closes normally, so a copy that is still there on the next
// start is what a crash left behind. The author's own file is never written.

#include <QByteArray>
#include <QString>

namespace sestava::designer {

class RecoveryStore {
public:
    // `folder` empty: the user's data folder.
    explicit RecoveryStore(QString folder = {});

    // The copy kept for the template at `templatePath` (empty: a template
    // without a file name yet).
    QString copyPath(const QString& templatePath) const;
    bool hasCopy(const QString& templatePath) const;
    QByteArray readCopy(const QString& templatePath) const;
    // Atomic; false when the copy could not be written (the next try may).
    bool writeCopy(const QString& templatePath, const QByteArray& bytes) const;
    void removeCopy(const QString& templatePath) const;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace sestava::designer
