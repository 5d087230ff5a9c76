/*
 * Shows and edits plain property values under one contract: setValue displays a value, or a mixed
 * state, without reporting a change, and committed carries what the user settles on. The number
 * and text editors keep the last shown or committed content in m_shown and compare with it when
 * editing finishes, so the same value is not committed twice in a row. The check box and the list
 * emit directly from signals that setting a value from code does not raise.
 */
#include "designer/inspector/basic_editors.h"

#include "designer/inspector/enum_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

namespace sestava::designer {

QString mixedText()
{
    return QStringLiteral("(různé)");
}

BoolEditor::BoolEditor(QWidget* parent) : ValueEditor(parent), m_box(new QCheckBox(this))
{
    editorLayout(this)->addWidget(m_box);
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
        // A click on the partly checked box makes it checked; leaving tristate then lets further
        // clicks alternate between on and off, with no way back to the mixed state.
        m_box->setTristate(false);
        emit committed(on);
    });
}

void BoolEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_box);
    m_box->setTristate(mixed);
    m_box->setCheckState(mixed ? Qt::PartiallyChecked : value.toBool() ? Qt::Checked : Qt::Unchecked);
}

EnumEditor::EnumEditor(const QMetaEnum& meta, QWidget* parent)
    : ValueEditor(parent), m_meta(meta), m_combo(new QComboBox(this))
{
    editorLayout(this)->addWidget(m_combo);
    for (int i = 0; i < meta.keyCount(); ++i)
        m_combo->addItem(czechEnumName(meta, meta.key(i)), meta.value(i));
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        emit committed(m_combo->itemData(index));
    });
}

void EnumEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_combo);
    // Index -1 selects nothing, and only then does the combo box show its placeholder, so the
    // mixed text can be set regardless.
    m_combo->setCurrentIndex(mixed ? -1 : m_combo->findData(value.toInt()));
    m_combo->setPlaceholderText(mixedText());
}

NumberEditor::NumberEditor(int typeId, int decimals, QWidget* parent) : ValueEditor(parent), m_typeId(typeId)
{
    if (decimals == 0) {
        auto* spin = new QSpinBox(this);
        // Replaces the spin box's default range of 0 to 99, which would clamp larger or negative
        // values.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        m_spin = spin;
    } else {
        auto* spin = new QDoubleSpinBox(this);
        spin->setDecimals(decimals);
        spin->setRange(-100000.0, 100000.0);
        m_spin = spin;
    }
    m_spin->setKeyboardTracking(false);
    editorLayout(this)->addWidget(m_spin);
    connect(m_spin, &QAbstractSpinBox::editingFinished, this, &NumberEditor::commit);
}

// Closing the window moves the focus away while the editor is half gone: no commit then.
NumberEditor::~NumberEditor()
{
    disconnect(m_spin, nullptr, this, nullptr);
}

void NumberEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_spin);
    if (auto* spin = qobject_cast<QSpinBox*>(m_spin))
        spin->setValue(value.toInt());
    else
        static_cast<QDoubleSpinBox*>(m_spin)->setValue(value.toDouble());
    m_spin->setSpecialValueText({});
    m_shown = mixed ? QVariant() : value;
    if (mixed)
        m_spin->findChild<QLineEdit*>()->clear();
}

void NumberEditor::commit()
{
    QVariant value;
    if (auto* spin = qobject_cast<QSpinBox*>(m_spin))
        value = spin->value();
    else
        value = static_cast<QDoubleSpinBox*>(m_spin)->value();
    // The spin boxes yield int or double; listeners get the type the editor was created for.
    value.convert(QMetaType(m_typeId));
    // Pressing Enter and then leaving the field fires editingFinished twice; the second time the
    // number already equals m_shown and stops here.
    if (value == m_shown)
        return;
    m_shown = value;
    emit committed(value);
}

TextEditor::TextEditor(Parse parse, Format format, QWidget* parent)
    : ValueEditor(parent), m_parse(std::move(parse)), m_format(std::move(format)), m_edit(new QLineEdit(this))
{
    editorLayout(this)->addWidget(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &TextEditor::commit);
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const bool valid = !m_parse || m_parse(text).has_value();
        m_edit->setStyleSheet(valid ? QString() : QStringLiteral("color: #c00000"));
    });
}

// m_edit is a child that the QWidget base deletes after this body has run, so its signals are cut
// here first.
TextEditor::~TextEditor()
{
    disconnect(m_edit, nullptr, this, nullptr);
}

void TextEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_edit);
    // While mixed, m_shown is empty like the field itself, so leaving it untouched commits
    // nothing.
    m_shown = mixed ? QString() : m_format ? m_format(value) : value.toString();
    m_edit->setText(m_shown);
    m_edit->setPlaceholderText(mixed ? mixedText() : QString());
    // setText does not fire textEdited, so the red left by a rejected text has to be cleared here.
    m_edit->setStyleSheet({});
}

void TextEditor::commit()
{
    const QString text = m_edit->text();
    if (text == m_shown)
        return;
    if (!m_parse) {
        m_shown = text;
        emit committed(text);
        return;
    }
    const std::optional<QVariant> value = m_parse(text);
    // m_shown keeps its old content, so the rejected text stays in the field and is parsed again
    // the next time editing finishes.
    if (!value) {
        m_edit->setToolTip(QStringLiteral("Tento zápis nelze přečíst; hodnota zůstává beze změny."));
        return;
    }
    m_shown = text;
    m_edit->setToolTip({});
    emit committed(*value);
}

} // namespace sestava::designer
