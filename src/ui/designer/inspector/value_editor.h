#pragma once
// An editor of one property's value in the inspector. It shows a value
// (or that the selected items differ) and reports a finished edit once, so
// that each edit becomes one undo step.

#include "designer/inspector/property_kind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace sestava {
class Report;
}

namespace sestava::designer {

class ValueEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // `mixed`: the selected items hold different values; `value` is the first one's.
    virtual void setValue(const QVariant& value, bool mixed) = 0;

signals:
    void committed(const QVariant& value);
};

// What an editor may need besides the value: the report (for expressions,
// which compile against its script, variables and data sets) and the place
// the compiler names in its messages ("Text1.visibleIf").
struct EditorContext {
    const Report* report = nullptr;
    QString where;
    // The fields of a data set as far as they are known (the data tree
    // learns them when it reads the data); empty when unknown.
    std::function<QStringList(const QString& dataSet)> fieldsOf;
};

// The editor for a property of type `property` and kind `kind`.
ValueEditor* createValueEditor(EditorKind kind, const QMetaProperty& property, const EditorContext& context,
                               QWidget* parent);

// The row layout every editor lays its widgets in, edge to edge.
QHBoxLayout* editorLayout(QWidget* owner);

// "(různé)": shown where the selected items differ.
QString mixedText();

} // namespace sestava::designer
