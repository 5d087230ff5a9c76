#pragma once
// The template being edited in the designer: the report (model), its undo
// stack, the selection, the file name and the change mark. Every edit of
// every panel (canvas, inspector, data tree, script editor, ...) goes through
// this API, so each one is undoable and each one marks the document changed:
//
//  - properties: setProperty(item, "name", value) writes one Q_PROPERTY of
//    the model (the one property system the file format uses too);
//    setProperties() writes several at once as one step. A non-zero
//    `mergeKey` merges consecutive edits of the same properties into one
//    undo step (a drag, arrow keys held down, typing in an editor).
//  - objects and bands: insertItem() places a new item (made by
//    templateKinds()) under a parent at an index, checked against the
//    model's nesting rules (ReportItem::acceptsChild); removeItems() takes
//    items out (undo puts them back where they were); moveItem() gives an
//    item another parent or place (band order, an object to another band);
//    moveObjects() / setGeometry() change positions and sizes in mm.
//  - data items, variables, styles, dialog pages and controls are items as
//    well: the same insertItem / removeItems / setProperty apply, the
//    template's script is setProperty(&report(), "script", text).
//  - several edits that form one user action: beginMacro(text) ... endMacro().
//
// A refused edit (a band where the model does not allow it, an unknown
// property, a value of the wrong type) changes nothing, returns false and
// leaves a Czech explanation in lastError().
//
// Signals: itemChanged(item) after a property of `item` changed (by an edit,
// undo or redo); structureChanged() after items were added, removed or moved
// to another parent or place; selectionChanged(); modifiedChanged(bool).
// Items pointed to by the selection or by a panel stay alive while they are
// in the report; a removed item is kept by the undo stack, not deleted, so a
// panel must drop pointers to it on structureChanged().

#include "model/report.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUndoStack>
#include <QVariant>

#include <memory>
#include <vector>

namespace sestava {
class Band;
class ReportObject;
class ReportPage;
} // namespace sestava

namespace sestava::designer {

// One property to write: the item, the property's name and its new value.
struct PropertyChange {
    ReportItem* item = nullptr;
    QByteArray property;
    QVariant value;
};

class DesignerDocument : public QObject {
    Q_OBJECT
public:
    // Edits `report` in place; the report must outlive the document.
    explicit DesignerDocument(Report& report, QObject* parent = nullptr);
    ~DesignerDocument() override;

    Report& report() const { return m_report; }
    QUndoStack* undoStack() const { return m_undo; }

    // The template's file; empty for a report that has none yet.
    QString fileName() const { return m_report.fileName(); }
    void setFileName(const QString& fileName);
    // Changed since it was loaded or last saved (the undo stack is not clean).
    bool isModified() const;
    // Called after a successful save: the current state is the saved one.
    void markSaved();

    // Czech text of why the last refused edit was refused.
    QString lastError() const { return m_lastError; }

    // --- properties -------------------------------------------------------
    bool setProperty(ReportItem* item, const char* property, const QVariant& value, int mergeKey = 0);
    bool setProperties(const std::vector<PropertyChange>& changes, const QString& text, int mergeKey = 0);
    // Moves every object by `delta` mm (one undo step; merged with the
    // previous move of the same objects when mergeKey is non-zero).
    bool moveObjects(const QList<ReportObject*>& objects, QPointF delta, int mergeKey = 0);
    bool setGeometry(ReportObject* object, const QRectF& geometry, int mergeKey = 0);

    // --- structure --------------------------------------------------------
    // Makes an item of the kind with XML element `element` (see
    // templateKinds()) with a fresh name and inserts it. Returns it, or
    // nullptr when `parent` does not accept it.
    ReportItem* insertNew(const QString& element, ReportItem* parent, int index = -1);
    // Inserts `item` (not yet in the report) under `parent` at `index` among
    // its children (-1: at the end). The document takes ownership; on refusal
    // the item is deleted and nullptr returned.
    ReportItem* insertItem(std::unique_ptr<ReportItem> item, ReportItem* parent, int index = -1);
    // Takes the items out of the report, as one step.
    bool removeItems(const QList<ReportItem*>& items);
    // Gives `item` the parent `newParent` at `index` among its children.
    bool moveItem(ReportItem* item, ReportItem* newParent, int index);

    // The report was replaced as a whole (loaded anew): forgets the undo
    // history and the selection. Call it before
    // the old items are deleted.
    void resetHistory();

    void beginMacro(const QString& text) { m_undo->beginMacro(text); }
    void endMacro() { m_undo->endMacro(); }

    // --- selection --------------------------------------------------------
    QList<ReportItem*> selection() const { return m_selection; }
    void setSelection(const QList<ReportItem*>& items);
    // The selected objects (bands, pages and data items left out).
    QList<ReportObject*> selectedObjects() const;

    // A name not yet used by any item of the report: `base` followed by the
    // lowest free number ("Text1", "Text2", ...).
    QString uniqueName(const QString& base) const;
    // The kind's name prefix for new items: the class name without the
    // trailing "Object" ("Text", "Barcode", "Band").
    static QString namePrefix(const QMetaObject& meta);

    // Called by the undo commands; panels use the signals.
    void notifyItemChanged(ReportItem* item) { emit itemChanged(item); }
    void notifyStructureChanged();

signals:
    void itemChanged(sestava::ReportItem* item);
    void structureChanged();
    void selectionChanged();
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& fileName);

private:
    bool refuse(const QString& message);

    Report& m_report;
    QUndoStack* m_undo;
    QList<ReportItem*> m_selection;
    QString m_lastError;
};

// Where `item` stands among its parent's children (QObject order).
int childIndex(const QObject& item);
// Puts `item` under `parent` so that it stands at `index` among the parent's
// children (-1 or past the end: last). The model reads children in order.
void placeChild(QObject& item, QObject& parent, int index);

} // namespace sestava::designer
