#pragma once
// Editors of plain values: booleans, enums (by their Czech names), numbers,
// texts and the text forms of frames and margins.

#include "designer/inspector/value_editor.h"

#include <QMetaEnum>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QAbstractSpinBox;

namespace sestava::designer {

class BoolEditor : public ValueEditor {
    Q_OBJECT
public:
    explicit BoolEditor(QWidget* parent);
    void setValue(const QVariant& value, bool mixed) override;

private:
    QCheckBox* m_box;
};

class EnumEditor : public ValueEditor {
    Q_OBJECT
public:
    EnumEditor(const QMetaEnum& meta, QWidget* parent);
    void setValue(const QVariant& value, bool mixed) override;

private:
    QMetaEnum m_meta;
    QComboBox* m_combo;
};

class NumberEditor : public ValueEditor {
    Q_OBJECT
public:
    // `decimals` 0 for an integer property.
    NumberEditor(int typeId, int decimals, QWidget* parent);
    ~NumberEditor() override;
    void setValue(const QVariant& value, bool mixed) override;

private:
    void commit();
    int m_typeId;
    QAbstractSpinBox* m_spin;
    QVariant m_shown;
};

// A single-line text. With a parser, the text is a value's text form
// (a frame, margins): what does not parse is shown in red and not committed.
class TextEditor : public ValueEditor {
    Q_OBJECT
public:
    using Parse = std::function<std::optional<QVariant>(const QString&)>;
    using Format = std::function<QString(const QVariant&)>;
    TextEditor(Parse parse, Format format, QWidget* parent);
    ~TextEditor() override;
    void setValue(const QVariant& value, bool mixed) override;

    QLineEdit* lineEdit() const { return m_edit; }

private:
    void commit();
    Parse m_parse;
    Format m_format;
    QLineEdit* m_edit;
    QString m_shown;
};

} // namespace sestava::designer
