#include "czech/czech_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Outside any namespace, as Q_INIT_RESOURCE asks.
static void loadTranslationResources()
{
    Q_INIT_RESOURCE(czech_translations);
}

namespace sestava::czech {

void installCzechTexts()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    loadTranslationResources();
    // Translators live as long as the application; the last installed is asked first.
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(u"qtbase_cs"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    auto* ours = new QTranslator(QCoreApplication::instance());
    if (ours->load(u":/translations/sestava_qt_cs.qm"_s))
        QCoreApplication::installTranslator(ours);
    // Spin boxes, dates and the file dialog's type names follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

} // namespace sestava::czech
