#pragma once
// Opening encrypted templates (template_cipher.h). A program that may open
// them keeps a TemplateCrypter alive, which also says where the password
// comes from (a prompt, an environment variable); while none is alive the
// loader refuses an encrypted template with a message. No key or password
// is built in: each comes from the person who opens the template.

#include "model/diagnostics.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sestava::io {

class TemplatePasswordProvider {
public:
    virtual ~TemplatePasswordProvider() = default;
    // The password for the encrypted template `fileName` (as shown to the
    // user); `retry` says the one given before was wrong. nullopt: none
    // given (the user cancelled, or there is nowhere else to ask).
    virtual std::optional<QString> templatePassword(const QString& fileName, bool retry) = 0;
};

class TemplateCrypter {
public:
    // Available to the loader from now until it is destroyed; `passwords`
    // must outlive it. Made and destroyed on the thread that loads templates.
    explicit TemplateCrypter(TemplatePasswordProvider& passwords);
    ~TemplateCrypter();
    TemplateCrypter(const TemplateCrypter&) = delete;
    TemplateCrypter& operator=(const TemplateCrypter&) = delete;

    // The crypter made last of those alive; nullptr when none is.
    static TemplateCrypter* current();

    // The template's bytes from the encrypted `data`, asking for the
    // password (again, a few times, while it is wrong). nullopt with the
    // reason in `diagnostics` when it cannot be opened.
    std::optional<QByteArray> open(const QByteArray& data, const QString& fileName, Diagnostics& diagnostics);

private:
    TemplatePasswordProvider& m_passwords;
};

} // namespace sestava::io
