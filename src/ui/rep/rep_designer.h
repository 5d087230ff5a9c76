#pragma once
// The designer settings component: the defaults of a report created in the
// designer, the designer's own background gradient, and where its window
// layout and recent files are kept (the report object's settings store).
// The report object's DesignReport opens the designer with these settings.

#include "designer/window/designer_settings.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

namespace sestava {
class Report;
}

namespace sestava::designer {
class DesignerWindow;
}

namespace sestava::rep {

class TrepDesigner : public QObject {
    Q_OBJECT
public:
    enum TrepOrientation { poPortrait, poLandscape };
    // What a designer may not do; none of it is restricted by default.
    enum TrepDesignerRestriction { drDontCreateReport = 1, drDontLoadReport = 2, drDontSaveReport = 4 };

    explicit TrepDesigner(QObject* owner);

    QString DefaultScriptLanguage = QStringLiteral("JavaScript");
    // Arial, 10 pt; printed in the family fontconfig gives for it (see DefaultFontNote).
    QFont DefaultFont;
    double DefaultLeftMargin = 10;
    double DefaultRightMargin = 10;
    double DefaultTopMargin = 10;
    double DefaultBottomMargin = 10;
    // The paper number of the original platform: 9 is A4.
    int DefaultPaperSize = 9;
    TrepOrientation DefaultOrientation = poPortrait;
    QColor GradientStart;
    QColor GradientEnd = QColor(218, 214, 182);
    QString TemplatesExt = QStringLiteral("sestava");
    int Restrictions = 0;
    bool RTLLanguage = false;
    bool MemoParentFont = false;

    // Czech: which family prints and shows DefaultFont ("Arial" itself, or
    // its metric twin where Arial is not installed).
    QString DefaultFontNote() const;
    designer::DesignerSettings designerSettings() const;

    // Recent files and the window layout, in the settings store of `iniFile`.
    static QStringList recentFiles(const QString& iniFile);
    static void addRecentFile(const QString& iniFile, const QString& path);
    static void restoreWindow(const QString& iniFile, designer::DesignerWindow& window);
    static void saveWindow(const QString& iniFile, const designer::DesignerWindow& window);
};

} // namespace sestava::rep
