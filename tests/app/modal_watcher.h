#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the modal dialogs that code under test opens, as a user would, while the
// code's own modal loop runs: a timer finds the dialog, notes what it showed and
// closes it. Message boxes get OK; file dialogs get fileToChoose typed in, or Cancel
// when it is empty or the dialog does not take it; a report's dialog pages get
// Enter, which takes the values they offer.
class ModalWatcher : public QObject
{
public:
    struct Message
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    struct FileDialog
    {
        QString directory;
        QStringList nameFilters;
        bool accepted; // the dialog took fileToChoose and closed
    };

    explicit ModalWatcher(const QString &fileToChoose = QString());

    const QList<Message> &messages() const { return messages_; }
    const QList<FileDialog> &fileDialogs() const { return fileDialogs_; }
    // The titles of the dialog pages confirmed.
    const QStringList &dialogPages() const { return dialogPages_; }

private:
    void answer();

    QString fileToChoose_;
    QTimer timer_;
    QList<Message> messages_;
    QList<FileDialog> fileDialogs_;
    QStringList dialogPages_;
};
