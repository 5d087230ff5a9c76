/*
 * Turns an EditorKind into the widget that edits such a value. Types with a text form share
 * TextEditor, which is given one function to parse the text and one to format the value; the
 * context goes to the expression editors alone.
 */
#include "designer/inspector/value_editor.h"

#include "designer/inspector/basic_editors.h"
#include "designer/inspector/chooser_editors.h"
#include "designer/inspector/expression_editor.h"
#include "model/value_types.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace sestava::designer {

QHBoxLayout* editorLayout(QWidget* owner)
{
    // A layout created with a widget as parent installs itself there and is owned by it, so
    // callers need not delete it.
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

ValueEditor* createValueEditor(EditorKind kind, const QMetaProperty& property, const EditorContext& context,
                               QWidget* parent)
{
    // There is no default label, so compilers can warn when a new EditorKind has no case.
    switch (kind) {
    case EditorKind::Bool:
        return new BoolEditor(parent);
    case EditorKind::Enum:
        return new EnumEditor(property.enumerator(), parent);
    case EditorKind::Integer:
        return new NumberEditor(property.metaType().id(), 0, parent);
    case EditorKind::Number:
        return new NumberEditor(property.metaType().id(), 2, parent);
    case EditorKind::Color:
        return new ColorEditor(parent);
    case EditorKind::Font:
        return new FontEditor(parent);
    case EditorKind::Picture:
        return new PictureEditor(parent);
    case EditorKind::DisplayFormat:
        return new DisplayFormatEditor(parent);
    case EditorKind::Expression:
        return new ExpressionEditor(ExpressionForm::Expression, context, parent);
    case EditorKind::TextWithInserts:
        return new ExpressionEditor(ExpressionForm::TextWithInserts, context, parent);
    case EditorKind::Frame:
        return new TextEditor(
            [](const QString& text) -> std::optional<QVariant> {
                // An empty optional means that the text is not a valid frame, which keeps a typing
                // error apart from a real value.
                if (auto frame = Frame::fromString(text))
                    return QVariant::fromValue(*frame);
                return std::nullopt;
            },
            [](const QVariant& value) { return value.value<Frame>().toString(); }, parent);
    case EditorKind::Margins:
        return new TextEditor(
            [](const QString& text) -> std::optional<QVariant> {
                if (auto margins = text_form::toMargins(text))
                    return QVariant::fromValue(*margins);
                return std::nullopt;
            },
            [](const QVariant& value) { return text_form::fromMargins(value.value<QMarginsF>()); }, parent);
    case EditorKind::LongText: {
        // Script and SQL have their own editors; a line here would mangle their line breaks.
        auto* editor = new TextEditor({}, [](const QVariant& value) {
            const QString text = value.toString();
            // Shows the first line and marks that more follows: "a\nb" becomes "a …", while "a"
            // stays as it is.
            return text.section(u'\n', 0, 0) + (text.contains(u'\n') ? QStringLiteral(" …") : QString());
        }, parent);
        // The line holds a shortened text; were it editable, a commit could replace the whole
        // script with its first line.
        editor->lineEdit()->setReadOnly(true);
        return editor;
    }
    case EditorKind::Text:
        break;
    }
    // Plain text needs no conversion, so both functions are left empty.
    return new TextEditor({}, {}, parent);
}

} // namespace sestava::designer
