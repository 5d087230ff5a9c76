#pragma once
// An expression, or a text with [expression] inserts, with a picker of
// fields, variables, built-in values and functions, and a check that
// compiles it as the report will: a fault is marked at once with the
// compiler's message.

#include "designer/inspector/expression_check.h"
#include "designer/inspector/value_editor.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace sestava::designer {

class ExpressionEditor : public ValueEditor {
    Q_OBJECT
public:
    ExpressionEditor(ExpressionForm form, EditorContext context, QWidget* parent);
    ~ExpressionEditor() override;
    void setValue(const QVariant& value, bool mixed) override;

    // Compiles the text shown now and marks the result; the compiler's
    // first message, empty when it compiles.
    QString check();
    QString checkMessage() const;
    QLineEdit* lineEdit() const { return m_edit; }
    // Puts `name` where the cursor stands (inside [ ] for a text with inserts).
    void insertName(const QString& name);

private:
    void commit();
    void fillPicker();

    ExpressionForm m_form;
    EditorContext m_context;
    QLineEdit* m_edit;
    QToolButton* m_pick;
    QMenu* m_picker;
    QLabel* m_status;
    QTimer* m_delay;
    QString m_shown;
};

} // namespace sestava::designer
