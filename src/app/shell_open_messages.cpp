/*
 * Words and shows the messages for a document that cannot be opened.
 */
#include "app/shell_open_messages.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace stitkar2 {

void showPlainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    // exec() blocks until the user closes the box.
    box.exec();
}

QString cannotOpenText(const QString &document, const QString &reason)
{
    // One arg() call replaces both places in a single pass, so a "%2" inside the path stays as it
    // is.
    return u"Soubor „%1“ nelze otevřít: %2"_s.arg(QDir::toNativeSeparators(document), reason);
}

} // namespace stitkar2
