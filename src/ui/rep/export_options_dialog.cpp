/*
 * Builds a form from a list of option descriptions, runs it as a modal dialog and writes the
 * edited values back. editorFor picks a widget for each option and returns it in an Editor,
 * together with a function that reads the widget's value as a QVariant. editExportOptions lays
 * these out, keeps them paired with the option names, and calls the read functions only after the
 * user accepts.
 */
#include "rep/export_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

using exporting::ExportOption;

// The options' labels are sentences ("Autor."); a form row shows "Autor:".
QString rowLabel(const ExportOption& setting)
{
    // "Autor." becomes "Autor"; the colon is added where the row is made, since a check box uses
    // the text without one. A label that is blank or just a full stop falls back to the option's
    // name.
    QString label = setting.label.trimmed();
    if (label.endsWith(u'.'))
        label.chop(1);
    return label.isEmpty() ? setting.name : label;
}

// Falls back to the raw choice when the label list is shorter than the choices or has an empty
// entry at this place.
QString choiceLabel(const ExportOption& setting, int i)
{
    return i < setting.choiceLabels.size() && !setting.choiceLabels.at(i).isEmpty() ? setting.choiceLabels.at(i)
                                                                                    : setting.choices.at(i);
}

// A minimum above the maximum means that the option has no limits; equal values are a range of one
// number.
bool hasRange(const ExportOption& setting)
{
    return setting.minimum <= setting.maximum;
}

// One editor: the widget in its row and how it reads back.
struct Editor {
    // Owned by its Qt parent. The read function holds a plain pointer to the widget, so it may be
    // called only while the dialog exists.
    QWidget* widget = nullptr;
    // Set for a check box, which carries its own text and needs no label column.
    bool spansRow = false;
    std::function<QVariant()> value;
};

// Takes and returns the chosen values as one comma-separated string. The result follows the order
// of the choices, not of the input: with choices a, b, c the value "C, a" ticks two items and
// reads back as "a,c". Entries that match no choice are lost.
Editor checkList(const ExportOption& setting, const QVariant& value, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    const QStringList chosen = value.toString().split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < setting.choices.size(); ++i) {
        auto* item = new QListWidgetItem(choiceLabel(setting, i), list);
        // The item shows the label, so the raw choice is kept beside it for reading back.
        item->setData(Qt::UserRole, setting.choices.at(i));
        // Leaving out the selectable flag means an item can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool on = std::any_of(chosen.begin(), chosen.end(), [&](const QString& c) {
            return c.trimmed().compare(setting.choices.at(i), Qt::CaseInsensitive) == 0;
        });
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Room for every row plus one spare and the frame: three choices with rows of 20 pixels allow
    // 80 pixels and the two frame edges.
    list->setMaximumHeight(list->sizeHintForRow(0) * int(setting.choices.size() + 1) + 2 * list->frameWidth());
    return {list, false, [list] {
                QStringList on;
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->checkState() == Qt::Checked)
                        on << list->item(i)->data(Qt::UserRole).toString();
                return QVariant(on.join(u','));
            }};
}

// A combo box makes its first item current by itself, so a value that matches no choice shows, and
// reads back as, the first one.
Editor choiceBox(const ExportOption& setting, const QVariant& value, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int i = 0; i < setting.choices.size(); ++i) {
        box->addItem(choiceLabel(setting, i), setting.choices.at(i));
        if (setting.choices.at(i).compare(value.toString(), Qt::CaseInsensitive) == 0)
            box->setCurrentIndex(i);
    }
    return {box, false, [box] { return box->currentData(); }};
}

// Choices take precedence over the type. Without them the type of the default value decides, not
// that of the current value, so a number stored as text still gets a spin box.
Editor editorFor(const ExportOption& setting, const QVariant& value, QWidget* parent)
{
    if (!setting.choices.isEmpty())
        return setting.multiple ? checkList(setting, value, parent) : choiceBox(setting, value, parent);
    switch (setting.defaultValue.typeId()) {
    case QMetaType::Bool: {
        auto* box = new QCheckBox(rowLabel(setting), parent);
        box->setChecked(value.toBool());
        return {box, true, [box] { return QVariant(box->isChecked()); }};
    }
    case QMetaType::Int: {
        auto* spin = new QSpinBox(parent);
        // The range must be set before the value, which is clamped to it. An option without limits
        // gets the whole int range, because a spin box starts with 0 to 99.
        spin->setRange(hasRange(setting) ? int(setting.minimum) : std::numeric_limits<int>::min(),
                       hasRange(setting) ? int(setting.maximum) : std::numeric_limits<int>::max());
        spin->setValue(value.toInt());
        return {spin, false, [spin] { return QVariant(spin->value()); }};
    }
    case QMetaType::Double: {
        auto* spin = new QDoubleSpinBox(parent);
        // The box rounds to two decimals, so 1.234 reads back as 1.23.
        spin->setDecimals(2);
        spin->setRange(hasRange(setting) ? setting.minimum : -1e9, hasRange(setting) ? setting.maximum : 1e9);
        spin->setValue(value.toDouble());
        return {spin, false, [spin] { return QVariant(spin->value()); }};
    }
    // Text and every type not handled above are edited as a line and come back as a string.
    default: {
        auto* line = new QLineEdit(value.toString(), parent);
        return {line, false, [line] { return QVariant(line->text()); }};
    }
    }
}

} // namespace

bool editExportOptions(QWidget* parent, const QString& title, const std::vector<ExportOption>& settings,
                       exporting::ExportOptions& values)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"exportOptions"_s);
    dialog.setWindowTitle(title);
    auto* outer = new QVBoxLayout(&dialog);
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* form = new QFormLayout(page);
    std::vector<std::pair<QString, Editor>> editors;
    for (const ExportOption& setting : settings) {
        // An option missing from the values starts from its default and is written back like the
        // others on acceptance.
        Editor editor = editorFor(setting, values.value(setting.name, setting.defaultValue), page);
        editor.widget->setObjectName(setting.name);
        // The tool tip keeps the label in full, as the row shows it trimmed.
        editor.widget->setToolTip(setting.label);
        if (editor.spansRow)
            form->addRow(editor.widget);
        else
            form->addRow(rowLabel(setting) + u':', editor.widget);
        editors.emplace_back(setting.name, std::move(editor));
    }
    scroll->setWidget(page);
    outer->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"&Exportovat"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"&Zrušit"_s);
    outer->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A form 300 pixels high gives a window of 380; from 560 upwards the window stays at 640 and
    // the form scrolls.
    dialog.resize(page->sizeHint().width() + 40, std::min(page->sizeHint().height() + 80, 640));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The widgets are read here, while the dialog on the stack still owns them. Cancelling returns
    // earlier and leaves the values untouched.
    for (const auto& [name, editor] : editors)
        values.insert(name, editor.value());
    return true;
}

} // namespace sestava::rep
