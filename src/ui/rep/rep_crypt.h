#pragma once
// Template encryption: while this component lives, the engine's crypter for
// template files is available, so encrypted templates load, the password
// asked for in a dialog. It has no key and no password of its own; without
// it an encrypted template is refused with a message.

#include "io/template_crypter.h"
#include "rep/password_prompt.h"

#include <QObject>

namespace sestava::rep {

class TrepCrypt : public QObject {
    Q_OBJECT
public:
    explicit TrepCrypt(QObject* owner);

private:
    PasswordPrompt m_prompt;
    io::TemplateCrypter m_crypter;
};

} // namespace sestava::rep
