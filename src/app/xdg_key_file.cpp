/*
 * Reads XDG key files line by line into nested hashes, skipping lines it cannot use rather than
 * failing.
 */
#include "app/xdg_key_file.h"

#include <QFile>
#include <QStringList>

namespace stitkar2 {

XdgKeyFile readXdgKeyFile(const QString &path)
{
    XdgKeyFile groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A name, not a pointer: adding a group may move the others.
    QString group;
    // Kept apart from the name because "[]" is a group with an empty name, while lines before the
    // first header belong to no group.
    bool inGroup = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.sliced(1, line.size() - 2);
            inGroup = true;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without "=" and those with nothing before it, such as "=x".
        if (!inGroup || equals <= 0)
            continue;
        // A group is created by its first key, so a header without keys leaves no entry.
        XdgKeyGroup &keys = groups[group];
        const QString key = line.first(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.sliced(equals + 1).trimmed());
    }
    return groups;
}

QStringList xdgList(const QString &value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

} // namespace stitkar2
