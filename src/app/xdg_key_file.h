#pragma once

#include <QHash>
#include <QString>

namespace stitkar2 {

// One group of a key file: key -> raw value (string escapes not yet applied).
using XdgKeyGroup = QHash<QString, QString>;
// A key file of the XDG desktop (desktop entries, mimeapps.list, mimeinfo.cache):
// group name -> its keys.
using XdgKeyFile = QHash<QString, XdgKeyGroup>;

// Reads the key file at path; empty when there is none or it cannot be read.
// Lines are "[Group]", "Key=Value", comments ("#") and blank lines; the first
// value of a key repeated in a group counts.
XdgKeyFile readXdgKeyFile(const QString &path);

// The ";"-separated list in a value, empty items dropped.
QStringList xdgList(const QString &value);

} // namespace stitkar2
