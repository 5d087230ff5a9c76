/*
 * Chooses the window's fonts from the families the system has, with a fallback where one is
 * missing.
 */
#include "app/window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <mutex>

using namespace Qt::StringLiterals;

namespace stitkar2 {
namespace {

bool hasFamily(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

void registerWineTahoma()
{
    // A file that cannot be loaded only makes addApplicationFont() return -1, which is ignored; Qt
    // then substitutes another family.
    for (const QString &file : {u"/usr/share/wine/fonts/tahoma.ttf"_s, u"/usr/share/wine/fonts/tahomabd.ttf"_s})
        QFontDatabase::addApplicationFont(file);
}

} // namespace

QFont formFont()
{
    static std::once_flag tahomaChecked;
    // Checked once per process, so later calls do not register the files again.
    std::call_once(tahomaChecked, [] {
        if (!hasFamily(u"Tahoma"_s))
            registerWineTahoma();
    });
    QFont font(u"Tahoma"_s);
    font.setPointSize(8);
    return font;
}

QFont menuBarFont()
{
    if (!hasFamily(u"Segoe UI"_s))
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont font(u"Segoe UI"_s);
    font.setPixelSize(12);
    return font;
}

} // namespace stitkar2
