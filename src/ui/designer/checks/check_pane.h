#pragma once
// The template check in a pane: every fault the report run's check finds
// (compile errors, unknown fields, broken data definitions, ...), each
// leading to its object: activating a fault selects the object it names.

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace sestava {
class ReportItem;
}

namespace sestava::designer {

class DesignerDocument;

class CheckPane : public QWidget {
    Q_OBJECT
public:
    explicit CheckPane(DesignerDocument& document, QWidget* parent = nullptr);

    // Checks the template as it stands now; the number of faults listed.
    int check();
    QTreeWidget* faultList() const { return m_list; }

signals:
    // A fault was activated; its item is selected (the window shows its page).
    void itemActivated(sestava::ReportItem* item);

private:
    void activate(QTreeWidgetItem* row);

    DesignerDocument& m_document;
    QTreeWidget* m_list;
    QLabel* m_summary;
};

// The item of the report named `name`; nullptr when none is.
ReportItem* findItemByName(ReportItem& report, const QString& name);

} // namespace sestava::designer
