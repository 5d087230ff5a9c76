/*
 * Sets an embedded document's default size, makes its filler and resolves a linked document to a
 * real file below the template's folder. The path is checked twice: as written, then with links
 * resolved.
 */
#include "objects/document_object.h"

#include "objects/document_filler.h"

#include <QDir>
#include <QFileInfo>

namespace sestava {

DocumentObject::DocumentObject(QObject* parent)
    : ReportObject(parent)
{
    width = 50.0;
    height = 35.0;
}

std::unique_ptr<ObjectFiller> DocumentObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<DocumentFiller>(*this, compiler);
}

// `error` must point to a string; it is written only when the result is empty.
QString linkedDocumentPath(const QString& templateFolder, const QString& file, QString* error)
{
    QString name = file.trimmed();
    name.replace(u'\\', u'/'); // written on Windows
    const QStringList parts = name.split(u'/');
    // Judges the text alone, before any file is looked up. The colon test also catches "C:/a.xls"
    // where the platform does not take it for absolute. ".." counts only as a whole part, so
    // "a..b.xls" passes.
    const bool outside = QDir::isAbsolutePath(name) || name.startsWith(u'~') || (name.size() > 1 && name[1] == u':')
        || parts.contains(QStringLiteral(".."));
    if (outside) {
        *error = QStringLiteral("cesta „%1“ vede mimo složku šablony. Dokument musí ležet ve složce šablony "
                                "nebo v její podsložce a cesta k němu musí být relativní, bez „..“.")
                     .arg(file);
        return {};
    }
    const QString folder = QFileInfo(templateFolder).canonicalFilePath();
    const QString path = QDir::cleanPath(QDir(templateFolder).absoluteFilePath(name));
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("dokument „%1“ ve složce šablony „%2“ není. Vložte ho tam, nebo opravte cestu.")
                     .arg(file, QDir::toNativeSeparators(templateFolder));
        return {};
    }
    // A link inside the folder may still point elsewhere.
    const QString real = info.canonicalFilePath();
    // The added slash matters: for the folder /t/rep, /t/report/a.xls begins with the folder's
    // text but not with /t/rep/.
    if (folder.isEmpty() || !real.startsWith(folder + u'/')) {
        *error = QStringLiteral("dokument „%1“ je odkaz mimo složku šablony. Zkopírujte dokument do složky šablony.")
                     .arg(file);
        return {};
    }
    return real;
}

} // namespace sestava
