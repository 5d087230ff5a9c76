/*
 * Builds a dialog page at run time out of the report's variables. Those already set by a control
 * on one of the template's pages are gathered first and left out; each other one flagged to be
 * asked becomes a row whose editor follows the type of its current value. Two buttons close the
 * page below the last row. The caller owns the page, and the page, as parent, owns its controls.
 */
#include "run/asked_variables.h"

#include "model/dialog_controls.h"
#include "model/report.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace sestava::run {

namespace {

// Rows of label and editor, in mm.
constexpr double kMargin = 5.0;
constexpr double kRow = 9.0;
constexpr double kLabelWidth = 55.0;
constexpr double kEditorWidth = 60.0;
constexpr double kButtonWidth = 25.0;

QSet<QString> variablesSetByPages(const Report& report)
{
    QSet<QString> set;
    for (const DialogPage* page : report.dialogPages())
        for (const DialogValueControl* control : page->valueControls())
            if (!control->variable.isEmpty())
                set.insert(control->variable);
    return set;
}

// The editor becomes a child of the page, so valueControls() finds it later. An invalid value
// matches none of the listed types and gets the plain text editor.
DialogValueControl* editorFor(const QVariant& value, DialogPage& page)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return new DialogCheckBox(&page);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return new DialogNumberEdit(&page);
    case QMetaType::Double: {
        auto* number = new DialogNumberEdit(&page);
        number->decimals = 2;
        number->minimum = -999999999.0;
        return number;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return new DialogDateEdit(&page);
    default:
        return new DialogEdit(&page);
    }
}

// Decides both whether the user must fill the editor in and whether it gets a starting value. 0
// and false are real values here, not empty ones.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

std::unique_ptr<DialogPage> askedVariablesPage(const Report& report,
                                               const std::function<QVariant(const QString&)>& currentValue)
{
    const QSet<QString> setByPages = variablesSetByPages(report);
    auto page = std::make_unique<DialogPage>();
    page->asksVariables = true;
    page->caption = u"Parametry sestavy"_s;
    double top = kMargin;
    for (const Variable* variable : report.variables()) {
        if (!variable->ask || setByPages.contains(variable->name()))
            continue;
        const QString caption = variable->description.isEmpty() ? variable->name() : variable->description;
        auto* label = new DialogLabel(page.get());
        label->caption = caption + u':';
        label->left = kMargin;
        label->top = top;
        label->width = kLabelWidth;

        const QVariant value = currentValue(variable->name());
        DialogValueControl* editor = editorFor(value, *page);
        editor->setName(variable->name());
        editor->variable = variable->name();
        editor->description = caption;
        editor->required = isEmptyValue(value);
        editor->left = kMargin + kLabelWidth + 2.0;
        editor->top = top;
        editor->width = kEditorWidth;
        if (!isEmptyValue(value))
            editor->takeValue(value);
        top += kRow;
    }
    if (page->valueControls().empty())
        return nullptr;
    page->width = kMargin * 2 + kLabelWidth + 2.0 + kEditorWidth;
    const struct {
        const char16_t* caption;
        DialogButton::Role role;
    } buttons[] = {{u"OK", DialogButton::Role::Ok}, {u"Storno", DialogButton::Role::Cancel}};
    // Lines the buttons up with the editors' right edge: the width is 5 * 2 + 55 + 2 + 60 = 127,
    // so they start at 70 and 97 and the second ends at 122.
    double left = page->width - kMargin - 2 * kButtonWidth - 2.0;
    for (const auto& [caption, role] : buttons) {
        auto* button = new DialogButton(page.get());
        button->caption = QString::fromUtf16(caption);
        button->role = role;
        button->left = left;
        button->top = top + 2.0;
        button->width = kButtonWidth;
        button->height = 7.0;
        left += kButtonWidth + 2.0;
    }
    // With two rows, top ends at 5 + 2 * 9 = 23 and the height is 23 + 2 + 7 + 5 = 37.
    page->height = top + 2.0 + 7.0 + kMargin;
    return page;
}

} // namespace sestava::run
