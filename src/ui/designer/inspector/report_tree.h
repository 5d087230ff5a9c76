#pragma once
// The template's structure as a tree: report pages with their bands (and
// sub-bands) and objects, and the dialog pages with their controls.
// Selecting in the tree selects in the document (and so on the canvas),
// and the other way round.

#include <QTreeWidget>

namespace sestava {
class ReportItem;
}

namespace sestava::designer {

class DesignerDocument;

class ReportTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ReportTree(DesignerDocument& document, QWidget* parent = nullptr);

    // The row of `item`; nullptr when it is not shown.
    QTreeWidgetItem* rowOf(const ReportItem* item) const;

private:
    void rebuild();
    void addChildren(QTreeWidgetItem* row, ReportItem& item);
    void showSelection();
    void takeSelection();

    DesignerDocument& m_document;
    bool m_syncing = false;
};

} // namespace sestava::designer
