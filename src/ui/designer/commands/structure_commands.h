#pragma once
// Undo steps that change the report's tree: an item put in, items taken out,
// an item given another parent or place. Items taken out are kept here, not
// deleted, so that undo puts the very same objects back.

#include "designer/document/designer_document.h"

#include <QPointer>
#include <QUndoCommand>

#include <memory>

namespace sestava::designer {

class InsertCommand : public QUndoCommand {
public:
    InsertCommand(DesignerDocument& document, std::unique_ptr<ReportItem> item, ReportItem* parent, int index);
    ~InsertCommand() override;
    void undo() override;
    void redo() override;
    ReportItem* item() const { return m_item; }

private:
    DesignerDocument& m_document;
    ReportItem* m_item;
    // Held while the item is out of the report (before redo, after undo).
    std::unique_ptr<ReportItem> m_owned;
    QPointer<ReportItem> m_parent;
    int m_index;
};

class RemoveCommand : public QUndoCommand {
public:
    RemoveCommand(DesignerDocument& document, const QList<ReportItem*>& items);
    ~RemoveCommand() override;
    void undo() override;
    void redo() override;

private:
    struct Place {
        ReportItem* item;
        QPointer<ReportItem> parent;
        int index;
    };
    DesignerDocument& m_document;
    // In document order, so that undo can put them back front to back.
    std::vector<Place> m_places;
    std::vector<std::unique_ptr<ReportItem>> m_owned;
};

class MoveItemCommand : public QUndoCommand {
public:
    MoveItemCommand(DesignerDocument& document, ReportItem* item, ReportItem* newParent, int index);
    void undo() override;
    void redo() override;

private:
    DesignerDocument& m_document;
    QPointer<ReportItem> m_item;
    QPointer<ReportItem> m_oldParent;
    int m_oldIndex;
    QPointer<ReportItem> m_newParent;
    int m_newIndex;
};

} // namespace sestava::designer
