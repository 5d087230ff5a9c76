#include "modal_watcher.h"

#include "dialogs/dialog_page_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

ModalWatcher::ModalWatcher(const QString &fileToChoose)
    : fileToChoose_(fileToChoose)
{
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::answer);
    timer_.start(10);
}

void ModalWatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        messages_.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        box->done(QMessageBox::Ok);
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        fileDialogs_.append({dialog->directory().absolutePath(), dialog->nameFilters(), false});
        if (!fileToChoose_.isEmpty()) {
            // Typed into the name field, as selectFile() leaves a focused field alone.
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(fileToChoose_);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept checks the name
            fileDialogs_.last().accepted = !dialog->isVisible();
        }
        // A dialog that refused the name must not hold the test in its loop.
        if (dialog->isVisible())
            dialog->reject();
    } else if (auto *page = qobject_cast<sestava::dialogs::DialogPageWindow *>(modal)) {
        dialogPages_.append(page->windowTitle());
        QTest::keyClick(page, Qt::Key_Return);
    }
}
