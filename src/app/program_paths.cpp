/*
 * Builds the paths of the reports folder and its files by plain concatenation, so the folder
 * passed in must already end with a delimiter.
 */
#include "app/program_paths.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace stitkar2 {

QString defaultProgramFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

QString reportsFolder(const QString &programFolder)
{
    return programFolder + u"sestavy"_s;
}

QString catalogueFile(const QString &programFolder)
{
    return programFolder + u"sestavy/sestavy.txt"_s;
}

QString templateFile(const QString &programFolder, const QString &name)
{
    // For example "faktury\a.txt" is looked up as "faktury/a.txt".
    QString relative = name;
    relative.replace(u'\\', u'/');
    return programFolder + u"sestavy/"_s + relative;
}

} // namespace stitkar2
