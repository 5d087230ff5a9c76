#pragma once
// The report script's editor: JavaScript with colours, typed straight into
// the template (typing merges into one undo step), and a check that loads
// the script as the fill will and marks the lines the compiler names.

#include <QWidget>

class QListWidget;
class QPlainTextEdit;

namespace sestava {
class ReportItem;
}

namespace sestava::designer {

class DesignerDocument;

class ScriptEditor : public QWidget {
    Q_OBJECT
public:
    explicit ScriptEditor(DesignerDocument& document, QWidget* parent = nullptr);

    QPlainTextEdit* textEdit() const { return m_text; }
    // Loads the script as it stands; the 1-based lines of its faults
    // (marked in the text and listed below it).
    QList<int> check();
    QListWidget* faultList() const { return m_faults; }

private:
    void commit();
    void reload(ReportItem* item);
    void markLines(const QList<int>& lines);
    void goToLine(int line);

    DesignerDocument& m_document;
    QPlainTextEdit* m_text;
    QListWidget* m_faults;
    bool m_loading = false;
};

} // namespace sestava::designer
