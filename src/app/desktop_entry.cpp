/*
 * Reads an application's desktop file and builds from it the command that opens a document.
 * Loading rejects unusable entries and cuts the Exec line into arguments with the field codes
 * still in place. Only launching expands the codes, argument by argument, so a space in a path or
 * name cannot split an argument. The launch step takes the first Exec argument as the program
 * without checking, and relies on loading to have refused an empty list.
 */
#include "app/desktop_entry.h"

#include "app/xdg_key_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace stitkar2 {
namespace {

// The escapes of string values: \s \n \t \r \\.
QString unescaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        switch (value.at(++i).unicode()) {
        case 's': text += u' '; break;
        case 'n': text += u'\n'; break;
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        // Covers the escaped backslash as well; an unknown escape loses its backslash and keeps
        // the character.
        default: text += value.at(i); break;
        }
    }
    return text;
}

// Cuts an Exec line at spaces; double quotes group, and inside them a backslash
// takes the next character literally. nullopt for an unclosed quote.
std::optional<QStringList> execArguments(const QString &line)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from mere spacing: app "" x gives three arguments, the second
    // one empty.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Quotes may open and close within an argument: a"b c"d becomes the single argument ab
            // cd.
            if (c == u'\\' && i + 1 < line.size())
                current += line.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(std::exchange(current, QString()));
            inArgument = false;
        } else {
            if (c == u'"')
                quoted = true;
            else
                current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString localizedValue(const XdgKeyGroup &group, const QString &key)
{
    const QString locale = QLocale().name();
    // From the most specific to the plain key: for cs_CZ it tries Name[cs_CZ], then Name[cs], and
    // Name is the fallback below.
    for (const QString &candidate : {key + u'[' + locale + u']', key + u'[' + locale.section(u'_', 0, 0) + u']'}) {
        if (group.contains(candidate))
            return unescaped(group.value(candidate));
    }
    return unescaped(group.value(key));
}

bool isInstalled(const QString &program)
{
    // An absolute path is checked directly; other names are searched for in PATH.
    if (QDir::isAbsolutePath(program))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

const QString deprecatedCodes = u"dDnNvm"_s;

} // namespace

std::optional<DesktopEntry> loadDesktopEntry(const QString &filePath)
{
    const XdgKeyGroup group = readXdgKeyFile(filePath).value(u"Desktop Entry"_s);
    if (group.value(u"Type"_s) != u"Application"_s || group.value(u"Hidden"_s) == u"true"_s)
        return std::nullopt;
    // TryExec is optional: without it the entry is not tested for being installed.
    const QString tryExec = unescaped(group.value(u"TryExec"_s));
    if (!tryExec.isEmpty() && !isInstalled(tryExec))
        return std::nullopt;
    // Two layers of escaping are undone in this order, the string value's and then the quoting's:
    // four backslashes inside quotes become two, then one.
    const std::optional<QStringList> exec = execArguments(unescaped(group.value(u"Exec"_s)));
    // The program comes first and is a plain name or path, never a field code.
    if (!exec || exec->isEmpty() || exec->constFirst().contains(u'%'))
        return std::nullopt;
    DesktopEntry entry;
    entry.filePath = filePath;
    entry.name = localizedValue(group, u"Name"_s);
    entry.icon = unescaped(group.value(u"Icon"_s));
    // Holds at least the program here, which launchCommand depends on.
    entry.exec = *exec;
    entry.terminal = group.value(u"Terminal"_s) == u"true"_s;
    return entry;
}

LaunchCommand launchCommand(const DesktopEntry &entry, const QString &document,
                            const QStringList &extraArguments)
{
    // Absolute, so that no name can pass for an option of the application.
    const QString path = QFileInfo(document).absoluteFilePath();
    // Percent-encoded, so "a b.txt" ends the URL as a%20b.txt.
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QStringList arguments;
    bool documentPlaced = false;
    for (const QString &argument : entry.exec.sliced(1)) {
        // As an argument of its own %i becomes two arguments, or none without an icon; within a
        // longer argument it expands to nothing.
        if (argument == u"%i"_s) {
            if (!entry.icon.isEmpty())
                arguments << u"--icon"_s << entry.icon;
            continue;
        }
        // Dropped whole, since expanding it would hand the application an empty argument.
        if (argument.size() == 2 && argument.at(0) == u'%' && deprecatedCodes.contains(argument.at(1)))
            continue;
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // A lone % at the end of an argument is kept literally.
            if (argument.at(i) != u'%' || i + 1 == argument.size()) {
                expanded += argument.at(i);
                continue;
            }
            // Steps past the code and writes to expanded, so inserted text is not scanned again: a
            // document named "%f" keeps its name. With --open=%f and /tmp/a b.txt the result is
            // the one argument --open=/tmp/a b.txt.
            switch (argument.at(++i).unicode()) {
            case 'f': case 'F': expanded += path; documentPlaced = true; break;
            case 'u': case 'U': expanded += url; documentPlaced = true; break;
            case 'c': expanded += entry.name; break;
            case 'k': expanded += entry.filePath; break;
            case '%': expanded += u'%'; break;
            default: break; // deprecated or unknown codes expand to nothing
            }
        }
        arguments.append(expanded);
    }
    if (!documentPlaced)
        arguments.append(path);
    arguments += extraArguments;
    // The terminal becomes the program and the application moves behind -e, followed by its own
    // arguments unchanged.
    if (entry.terminal)
        return {u"x-terminal-emulator"_s, QStringList{u"-e"_s, entry.exec.constFirst()} + arguments};
    return {entry.exec.constFirst(), arguments};
}

} // namespace stitkar2
