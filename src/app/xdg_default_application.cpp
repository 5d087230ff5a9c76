/*
 * Finds the application for a file type in the XDG association files. AssociationLookup reads them
 * in its constructor: it fills sources_ in order of precedence, configuration folders before
 * application folders, and indexes the installed desktop files by id. applicationFor() then
 * searches that snapshot for one type, and defaultApplicationFor() calls it for the type itself
 * and then its ancestors until one has an installed application. The lookup is built anew for each
 * call of defaultApplicationFor(), so changed settings take effect at the next call.
 */
#include "app/xdg_default_application.h"

#include "app/xdg_key_file.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QList>
#include <QSet>

using namespace Qt::StringLiterals;

namespace stitkar2 {
namespace {

QString baseDirectory(const char *variable, const QString &underHome)
{
    // An unset variable and a relative path both count as not given.
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + u'/' + underHome;
}

QStringList directoryList(const char *variable, const QString &fallback)
{
    QStringList directories;
    for (const QString &directory : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(directory))
            directories.append(directory);
    }
    // The fallback steps in only when no absolute entry is left: "rel:/opt/share" gives just
    // "/opt/share".
    return directories.isEmpty() ? fallback.split(u':') : directories;
}

// One file that associates types with applications, already read.
struct AssociationSource
{
    bool isCache = false; // mimeinfo.cache rather than mimeapps.list
    XdgKeyFile contents;
};

class AssociationLookup
{
public:
    AssociationLookup()
    {
        QStringList desktops;
        // The variable may name several desktops: "ubuntu:GNOME" looks for ubuntu-mimeapps.list,
        // then gnome-mimeapps.list, both before the plain list of the same folder.
        for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
            desktops.append(desktop.toLower());
        const auto addLists = [&](const QString &directory) {
            for (const QString &desktop : std::as_const(desktops))
                addSource(directory + u'/' + desktop + u"-mimeapps.list"_s, false);
            addSource(directory + u"/mimeapps.list"_s, false);
        };

        addLists(baseDirectory("XDG_CONFIG_HOME", u".config"_s));
        for (const QString &directory : directoryList("XDG_CONFIG_DIRS", u"/etc/xdg"_s))
            addLists(directory);

        QStringList applicationDirectories{baseDirectory("XDG_DATA_HOME", u".local/share"_s) + u"/applications"_s};
        for (const QString &directory : directoryList("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s))
            applicationDirectories.append(directory + u"/applications"_s);
        // The user's own folder comes first, which decides both the precedence of the lists and
        // which desktop file keeps a duplicate id.
        for (const QString &directory : std::as_const(applicationDirectories)) {
            addLists(directory);
            addSource(directory + u"/mimeinfo.cache"_s, true);
            indexDesktopFiles(directory);
        }
    }

    std::optional<DesktopEntry> applicationFor(const QString &type) const
    {
        // Defaults are searched through all the lists before any other association counts. An id
        // that is not installed is passed over, so the next one in the list gets its turn.
        for (const AssociationSource &source : sources_) {
            if (source.isCache)
                continue;
            for (const QString &id : listed(source, u"Default Applications"_s, type)) {
                if (std::optional<DesktopEntry> entry = installed(id))
                    return entry;
            }
        }
        // The set grows as the sources are walked, so a removal hides an id in its own list and in
        // later sources, but not in those of higher precedence.
        QSet<QString> removed;
        for (const AssociationSource &source : sources_) {
            QStringList candidates;
            if (source.isCache) {
                candidates = listed(source, u"MIME Cache"_s, type);
            } else {
                for (const QString &id : listed(source, u"Removed Associations"_s, type))
                    removed.insert(id);
                candidates = listed(source, u"Added Associations"_s, type);
            }
            for (const QString &id : std::as_const(candidates)) {
                if (removed.contains(id))
                    continue;
                if (std::optional<DesktopEntry> entry = installed(id))
                    return entry;
            }
        }
        return std::nullopt;
    }

private:
    void addSource(const QString &path, bool isCache)
    {
        XdgKeyFile contents = readXdgKeyFile(path);
        // A missing or unreadable file comes back empty and is not kept as a source.
        if (!contents.isEmpty())
            sources_.append({isCache, std::move(contents)});
    }

    // A desktop file's id is its path below the applications folder with "/" as "-";
    // the first folder that has an id wins.
    void indexDesktopFiles(const QString &directory)
    {
        QDirIterator files(directory, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        const QDir base(directory);
        while (files.hasNext()) {
            const QString path = files.next();
            // For example kde/viewer.desktop below the folder gets the id kde-viewer.desktop.
            const QString id = base.relativeFilePath(path).replace(u'/', u'-');
            if (!desktopFiles_.contains(id))
                desktopFiles_.insert(id, path);
        }
    }

    static QStringList listed(const AssociationSource &source, const QString &group, const QString &type)
    {
        // An absent group or key gives an empty value and so an empty list.
        return xdgList(source.contents.value(group).value(type));
    }

    std::optional<DesktopEntry> installed(const QString &id) const
    {
        const QString path = desktopFiles_.value(id);
        if (path.isEmpty())
            return std::nullopt;
        return loadDesktopEntry(path);
    }

    QList<AssociationSource> sources_;
    QHash<QString, QString> desktopFiles_;
};

} // namespace

std::optional<DesktopEntry> defaultApplicationFor(const QMimeType &mimeType)
{
    const AssociationLookup lookup;
    // The exact type comes first, so an application set for an ancestor such as text/plain serves
    // only when the type itself has none.
    for (const QString &type : QStringList{mimeType.name()} + mimeType.allAncestors()) {
        if (std::optional<DesktopEntry> entry = lookup.applicationFor(type))
            return entry;
    }
    return std::nullopt;
}

} // namespace stitkar2
