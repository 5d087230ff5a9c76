#pragma once
// An undo step that writes stored properties of template items. Consecutive
// steps with the same non-zero merge key over the same properties merge, so
// a drag or a held arrow key is one step.

#include "designer/document/designer_document.h"

#include <QPointer>
#include <QUndoCommand>

namespace sestava::designer {

class PropertyCommand : public QUndoCommand {
public:
    struct Entry {
        QPointer<ReportItem> item;
        QByteArray property;
        QVariant before;
        QVariant after;
    };

    PropertyCommand(DesignerDocument& document, std::vector<Entry> entries, const QString& text, int mergeKey);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey == 0 ? -1 : m_mergeKey; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(bool after);

    DesignerDocument& m_document;
    std::vector<Entry> m_entries;
    int m_mergeKey;
};

} // namespace sestava::designer
