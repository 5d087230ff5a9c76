#pragma once

#include "app/desktop_entry.h"

#include <QMimeType>

#include <optional>

namespace stitkar2 {

// The desktop's default application for files of mimeType, by the XDG association
// rules: [Default Applications] of every mimeapps.list in order of precedence, then
// [Added Associations] and each applications folder's mimeinfo.cache, less
// [Removed Associations]; then the same for each parent type. The folders come from
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and XDG_DATA_DIRS (with their
// standard defaults), desktop-specific lists from XDG_CURRENT_DESKTOP.
// nullopt when no installed application is associated.
std::optional<DesktopEntry> defaultApplicationFor(const QMimeType &mimeType);

} // namespace stitkar2
