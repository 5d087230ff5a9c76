/*
 * Converts the component's public fields into the settings the designer takes, and stores the
 * designer's recent files and window state. The fields are read when designerSettings is called,
 * so later changes do not reach settings already handed out. The static methods keep no state of
 * their own: each opens the store of the given ini file, where reading and writing must use the
 * same keys.
 */
#include "rep/rep_designer.h"

#include "designer/window/designer_window.h"
#include "rep/rep_settings.h"
#include "text/font_registry.h"

#include <QApplication>
#include <QPalette>
#include <QRawFont>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

constexpr int maxRecentFiles = 8;

ReportPage::Paper paperOf(int number)
{
    // The original platform's paper numbers of the sizes we know.
    switch (number) {
    case 1: return ReportPage::Paper::Letter;
    case 5: return ReportPage::Paper::Legal;
    case 8: return ReportPage::Paper::A3;
    case 11: return ReportPage::Paper::A5;
    // Takes in number 9, the component's default, and any number not listed.
    default: return ReportPage::Paper::A4;
    }
}

} // namespace

TrepDesigner::TrepDesigner(QObject* owner)
    : QObject(owner)
    , DefaultFont(u"Arial"_s, 10)
    , GradientStart(QApplication::palette().color(QPalette::Window))
{
}

QString TrepDesigner::DefaultFontNote() const
{
    // Asks for the face that the font registry finds for the family; only its family name is used,
    // so the size of 10 does not matter.
    const QString printed =
        text::FontRegistry::instance().face(DefaultFont.family(), false, false).rawFontAt(10).familyName();
    // The short note serves when the family found is the one asked for, in any letter case, or
    // when no name is known. Otherwise the longer note names the substitute as well.
    if (printed.isEmpty() || printed.compare(DefaultFont.family(), Qt::CaseInsensitive) == 0)
        return u"Výchozí písmo: %1 %2 b"_s.arg(DefaultFont.family()).arg(DefaultFont.pointSize());
    return u"Výchozí písmo: %1 %2 b (%1 zde není, tiskne se metricky shodným %3)"_s.arg(DefaultFont.family())
        .arg(DefaultFont.pointSize())
        .arg(printed);
}

designer::DesignerSettings TrepDesigner::designerSettings() const
{
    designer::DesignerSettings out;
    out.defaults.scriptLanguage = DefaultScriptLanguage;
    out.defaults.font = DefaultFont;
    out.defaults.leftMargin = DefaultLeftMargin;
    out.defaults.rightMargin = DefaultRightMargin;
    out.defaults.topMargin = DefaultTopMargin;
    out.defaults.bottomMargin = DefaultBottomMargin;
    out.defaults.paper = paperOf(DefaultPaperSize);
    // Any value other than poPortrait counts as landscape.
    out.defaults.orientation =
        DefaultOrientation == poPortrait ? ReportPage::Orientation::Portrait : ReportPage::Orientation::Landscape;
    out.fontNote = DefaultFontNote();
    out.gradientStart = GradientStart;
    out.gradientEnd = GradientEnd;
    out.templatesExt = TemplatesExt;
    return out;
}

QStringList TrepDesigner::recentFiles(const QString& iniFile)
{
    return openSettings(iniFile)->value(u"Designer/RecentFiles"_s).toStringList();
}

// Keeps the newest path first. Removing the path before putting it in front moves a known file up
// instead of listing it twice; paths are compared as exact text. With 8 files stored, a new one
// pushes out the last.
void TrepDesigner::addRecentFile(const QString& iniFile, const QString& path)
{
    QStringList files = recentFiles(iniFile);
    files.removeAll(path);
    files.prepend(path);
    // A loop, so that a longer list found in the store is cut down too.
    while (files.size() > maxRecentFiles)
        files.removeLast();
    openSettings(iniFile)->setValue(u"Designer/RecentFiles"_s, files);
}

void TrepDesigner::restoreWindow(const QString& iniFile, designer::DesignerWindow& window)
{
    const auto settings = openSettings(iniFile);
    window.restoreGeometry(settings->value(u"Designer/Geometry"_s).toByteArray());
    window.restoreLayout(settings->value(u"Designer/Layout"_s).toByteArray());
}

// The counterpart of restoreWindow; the two must agree on the keys and on which state goes under
// which.
void TrepDesigner::saveWindow(const QString& iniFile, const designer::DesignerWindow& window)
{
    const auto settings = openSettings(iniFile);
    settings->setValue(u"Designer/Geometry"_s, window.saveGeometry());
    settings->setValue(u"Designer/Layout"_s, window.saveLayout());
}

} // namespace sestava::rep
