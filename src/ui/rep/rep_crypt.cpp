#include "rep/rep_crypt.h"

namespace sestava::rep {

// The prompt has no parent of its own: the dialog belongs to whichever
// window is active when a template is opened (the main window, the designer).
TrepCrypt::TrepCrypt(QObject* owner)
    : QObject(owner)
    , m_prompt(nullptr)
    , m_crypter(m_prompt)
{
}

} // namespace sestava::rep
