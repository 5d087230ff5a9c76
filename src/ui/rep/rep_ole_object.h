#pragma once
// The embedded-document kind's component: besides making the kind available
// it opens an object's document with the desktop's application for its
// type, through the opener the program gives it (it waits for that
// application as the program's own file opening does).

#include "rep/rep_object_kinds.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace sestava {
class DocumentObject;
}

namespace sestava::rep {

class TrepOLEObject : public TrepObjectKind {
    Q_OBJECT
public:
    using Opener = std::function<void(const QString& file)>;
    TrepOLEObject(QObject* owner, Opener opener);
    ~TrepOLEObject() override;

    // Opens the document of `object`, whose template lies in
    // `templateFolder`: a linked one where it lies, an embedded one written
    // under its file name to a folder of our own first. False, with the
    // reason in Czech in `error`, when there is nothing to open or the link
    // is bad.
    bool openDocument(const DocumentObject& object, const QString& templateFolder, QString* error);

private:
    Opener m_opener;
    std::unique_ptr<QTemporaryDir> m_copies; // embedded documents while they are open
};

} // namespace sestava::rep
