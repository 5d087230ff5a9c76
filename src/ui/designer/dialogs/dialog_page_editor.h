#pragma once
// The editor of one dialog page: the page as a form with its controls,
// placed from a toolbox of the control kinds, selected (also in the
// document, so the inspector edits them), moved with the mouse or the
// arrow keys and removed, each change an undo step of the document.

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QGraphicsItem;
class QGraphicsRectItem;

namespace sestava {
class DialogControl;
class DialogPage;
class ReportItem;
} // namespace sestava

namespace sestava::designer {

class ControlItem;
class DesignerDocument;

class DialogPageEditor : public QWidget {
    Q_OBJECT
public:
    DialogPageEditor(DesignerDocument& document, DialogPage& page, QWidget* parent = nullptr);
    ~DialogPageEditor() override;

    // Places a new control of kind `element` ("edit", "button", ...) at
    // `position` mm, in the selected group box if one is selected.
    DialogControl* insertControl(const QString& element, QPointF position);
    // Moves the selected controls by `delta` mm (one step; held keys merge).
    bool moveSelected(QPointF delta, int mergeKey = 0);
    ControlItem* itemOf(const DialogControl* control) const;
    QGraphicsView* view() const { return m_view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void addControls(ReportItem& parent, QGraphicsItem* parentItem);
    void takeSelection();
    void showSelection();
    void finishMouseMove();
    QList<DialogControl*> selectedControls() const;

    DesignerDocument& m_document;
    DialogPage& m_page;
    QGraphicsScene* m_scene;
    QGraphicsView* m_view;
    QGraphicsRectItem* m_form = nullptr;
    QList<ControlItem*> m_items;
    bool m_syncing = false;
};

} // namespace sestava::designer
