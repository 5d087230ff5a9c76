/*
 * Hands the base class the element name that the template kinds registry holds for DialogPage,
 * which must therefore be registered.
 */
#include "rep/rep_dialog_controls.h"

#include "model/dialog_page.h"
#include "model/kind_registry.h"
#include "objects/template_kinds.h"

namespace sestava::rep {

TrepDialogControls::TrepDialogControls(QObject* owner)
    : TrepObjectKind(owner, templateKinds().find(DialogPage::staticMetaObject)->element)
{
}

} // namespace sestava::rep
