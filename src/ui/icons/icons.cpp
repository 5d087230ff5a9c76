#include "icons/icons.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Outside any namespace, as Q_INIT_RESOURCE asks.
static void loadIconResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// Our names and the freedesktop names a desktop theme knows them by.
const QHash<QString, QString>& themeNames()
{
    static const QHash<QString, QString> names{
        {u"print"_s, u"document-print"_s},       {u"open"_s, u"document-open"_s},
        {u"save"_s, u"document-save"_s},         {u"export"_s, u"document-send"_s},
        {u"zoom"_s, u"zoom-in"_s},               {u"find"_s, u"edit-find"_s},
        {u"outline"_s, u"view-list-tree"_s},     {u"pageSetup"_s, u"document-page-setup"_s},
        {u"tools"_s, u"preferences-system"_s},   {u"edit"_s, u"document-edit"_s},
        {u"quickExport"_s, u"document-save-as"_s}, {u"firstPage"_s, u"go-first"_s},
        {u"previousPage"_s, u"go-previous"_s},   {u"nextPage"_s, u"go-next"_s},
        {u"lastPage"_s, u"go-last"_s},           {u"findPrevious"_s, u"go-up"_s},
        {u"findNext"_s, u"go-down"_s},           {u"thumbnails"_s, u"view-grid"_s},
        {u"fullScreen"_s, u"view-fullscreen"_s},
    };
    return names;
}

} // namespace

namespace sestava::icons {

QIcon icon(const QString& name)
{
    loadIconResources();
    const QIcon own(u":/icons/%1.svg"_s.arg(name));
    const QString theme = themeNames().value(name);
    return theme.isEmpty() ? own : QIcon::fromTheme(theme, own);
}

QStringList names()
{
    return themeNames().keys();
}

} // namespace sestava::icons
