#pragma once
// Shows a report's dialog pages to the user, one modal dialog each, on the
// thread that asks (the GUI thread). Values of controls marked `remember`
// are offered again from the user's settings; nothing else is kept.

#include "run/dialog_host.h"

#include <QString>

class QSettings;
class QWidget;

namespace sestava::dialogs {

class WidgetDialogHost : public run::DialogHost {
public:
    // `settings` (may be null: nothing is remembered) keeps the remembered
    // values under a group of `templateKey` (the template's file); `title`
    // captions a page that has none.
    WidgetDialogHost(QWidget* parent, QSettings* settings, QString templateKey, QString title);

    Answer show(DialogPage& page, run::DialogEvents& events) override;

private:
    QString rememberedKey(const DialogPage& page, const QString& control) const;

    QWidget* m_parent;
    QSettings* m_settings;
    QString m_templateKey;
    QString m_title;
};

} // namespace sestava::dialogs
