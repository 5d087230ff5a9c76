/*
 * Opens the document held by a template object. A linked file is handed to the opener where it
 * lies; embedded data is first written to a temporary folder, opened from there and removed
 * afterwards.
 */
#include "rep/rep_ole_object.h"

#include "objects/document_object.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sestava::rep {

TrepOLEObject::TrepOLEObject(QObject* owner, Opener opener)
    : TrepObjectKind(owner, u"document"_s)
    , m_opener(std::move(opener))
{
}

TrepOLEObject::~TrepOLEObject() = default;

bool TrepOLEObject::openDocument(const DocumentObject& object, const QString& templateFolder, QString* error)
{
    const QString where = u"Dokument objektu „%1“ nelze otevřít: "_s.arg(object.name());
    // A link takes precedence over embedded data; one made only of spaces counts as no link.
    if (!object.file.trimmed().isEmpty()) {
        QString reason;
        const QString path = linkedDocumentPath(templateFolder, object.file, &reason);
        if (path.isEmpty()) {
            *error = where + reason;
            return false;
        }
        m_opener(path);
        return true;
    }
    if (object.data.isEmpty()) {
        *error = where + u"objekt žádný dokument neobsahuje. Vložte do něj dokument nebo cestu k němu."_s;
        return false;
    }
    // One folder serves later calls too; an invalid one is replaced on the next try.
    if (!m_copies || !m_copies->isValid())
        m_copies = std::make_unique<QTemporaryDir>();
    // Only the name's last part: a stored name must not place the copy elsewhere.
    QString name = QFileInfo(object.fileName).fileName();
    // "a/b.doc" becomes "b.doc", while "a/" and "a/.." leave no usable name and get this one.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        name = u"dokument"_s;
    const QString path = m_copies->filePath(name);
    QFile file(path);
    // flush() brings out write errors, such as a full disk, that buffering would hide until close.
    if (!m_copies->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(object.data) != object.data.size() || !file.flush()) {
        *error = where + u"dočasnou kopii „%1“ se nepodařilo zapsat (%2). Uvolněte místo na disku."_s.arg(
                             path, file.errorString());
        return false;
    }
    file.close();
    m_opener(path);
    // The copy goes as soon as the opener returns, so an opener must not return while the document
    // is still needed.
    QFile::remove(path);
    return true;
}

} // namespace sestava::rep
