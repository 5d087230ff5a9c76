#pragma once

#include <QString>

namespace stitkar2 {

// The plain message dialog: the application title as caption, no icon, one OK button.
void showPlainMessage(const QString &text);

// The text shown when document could not be opened in its application.
QString cannotOpenText(const QString &document, const QString &reason);

} // namespace stitkar2
