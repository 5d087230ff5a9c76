/*
 * Shows a dialog page modally and, when given a settings store, carries the values of controls
 * marked to be remembered from one run to the next. Kept values go into the controls before the
 * window is built, because its constructor loads the widgets from them.
 */
#include "dialogs/widget_dialog_host.h"

#include "dialogs/dialog_page_window.h"
#include "model/dialog_controls.h"

#include <QCryptographicHash>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace sestava::dialogs {

WidgetDialogHost::WidgetDialogHost(QWidget* parent, QSettings* settings, QString templateKey, QString title)
    : m_parent(parent)
    , m_settings(settings)
    , m_templateKey(std::move(templateKey))
    , m_title(std::move(title))
{
}

QString WidgetDialogHost::rememberedKey(const DialogPage& page, const QString& control) const
{
    // A path makes a poor settings key (slashes nest groups): its digest serves.
    const QByteArray file = QCryptographicHash::hash(m_templateKey.toUtf8(), QCryptographicHash::Sha1).toHex();
    // Sixteen hex digits, 64 bits of the digest, stand for the template. Another template key or a
    // renamed page or control leads to a different entry, so the old value is no longer found.
    return u"Dialogy/%1/%2/%3"_s.arg(QString::fromLatin1(file.left(16)), page.name(), control);
}

run::DialogHost::Answer WidgetDialogHost::show(DialogPage& page, run::DialogEvents& events)
{
    const std::vector<DialogValueControl*> controls = page.valueControls();
    if (m_settings)
        for (DialogValueControl* control : controls)
            if (control->remember) {
                const QVariant kept = m_settings->value(rememberedKey(page, control->name()));
                // A value never stored comes back invalid and leaves the template's own in place;
                // a stored empty text is valid and replaces it.
                if (kept.isValid())
                    control->takeValue(kept);
            }

    DialogPageWindow window(page, events, m_title, m_parent);
    window.setWindowModality(Qt::ApplicationModal);
    // Cancelling leaves the stored values alone, but edits are already in the page's controls, as
    // they are written at once.
    if (window.exec() != QDialog::Accepted)
        return Answer::Cancel;

    if (m_settings)
        for (const DialogValueControl* control : controls)
            if (control->remember)
                m_settings->setValue(rememberedKey(page, control->name()), control->value().toString());
    return Answer::Ok;
}

} // namespace sestava::dialogs
