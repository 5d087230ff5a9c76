#pragma once

#include <QFont>

namespace stitkar2 {

// Tahoma 8 pt, the window's font. Where the system has no Tahoma, the copy that
// comes with Wine's fonts is registered with the application first.
QFont formFont();

// Segoe UI at 12 px for the menu bar, or the desktop's UI font where Segoe UI is missing.
QFont menuBarFont();

} // namespace stitkar2
