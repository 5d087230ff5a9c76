/*
 * Edits the report's script in a plain text box and lists the faults a check finds below it.
 * Typing goes through commit into the document, and a change the document reports comes back
 * through reload; m_loading and the comparisons of text keep the two from answering each other. A
 * check reads the text in the box, fills the fault list, marks the named lines and moves the
 * cursor to the first of them.
 */
#include "designer/script/script_editor.h"

#include "designer/document/designer_document.h"
#include "designer/inspector/expression_check.h"
#include "designer/script/js_highlighter.h"
#include "icons/icons.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace sestava::designer {

namespace {

// Typing in the script merges into one undo step.
constexpr int scriptMergeKey = 0x5c21;

} // namespace

ScriptEditor::ScriptEditor(DesignerDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_text(new QPlainTextEdit(this)), m_faults(new QListWidget(this))
{
    auto* tools = new QToolBar(this);
    QAction* checkAction = tools->addAction(icons::icon(QStringLiteral("find")), QStringLiteral("Zkontrolovat skript"));
    checkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    connect(checkAction, &QAction::triggered, this, &ScriptEditor::check);

    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    m_text->setFont(mono);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    new JsHighlighter(m_text->document());
    m_faults->setMaximumHeight(110);
    m_faults->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_faults);

    // Filled before textChanged is connected, so opening the editor does not count as typing.
    reload(&m_document.report());
    connect(m_text, &QPlainTextEdit::textChanged, this, &ScriptEditor::commit);
    connect(&m_document, &DesignerDocument::itemChanged, this, &ScriptEditor::reload);
    // An entry carries its line in UserRole; one without a line yields no valid block, and
    // goToLine then does nothing.
    connect(m_faults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToLine(item->data(Qt::UserRole).toInt()); });
}

void ScriptEditor::commit()
{
    if (m_loading)
        return;
    const QString text = m_text->toPlainText();
    // Qt sends textChanged for changes of formatting too, so an unchanged text must not become an
    // undo step.
    if (text != m_document.report().script)
        m_document.setProperty(&m_document.report(), "script", text, scriptMergeKey);
}

void ScriptEditor::reload(ReportItem* item)
{
    // After commit the two texts are already equal; filling the box again would throw the cursor
    // back to the start.
    if (item != &m_document.report() || m_text->toPlainText() == m_document.report().script)
        return;
    m_loading = true;
    m_text->setPlainText(m_document.report().script);
    m_loading = false;
}

QList<int> ScriptEditor::check()
{
    const Diagnostics found = checkScript(m_document.report(), m_text->toPlainText());
    QList<int> lines;
    m_faults->clear();
    for (const Diagnostic& d : found.items()) {
        // A fault without a line shows its bare message and is left out of the returned lines.
        auto* item = new QListWidgetItem(d.line > 0 ? QStringLiteral("Řádek %1: %2").arg(d.line).arg(d.message)
                                                    : d.message,
                                         m_faults);
        item->setData(Qt::UserRole, d.line);
        if (d.line > 0)
            lines << d.line;
    }
    if (found.isEmpty())
        new QListWidgetItem(QStringLiteral("Skript je v pořádku."), m_faults);
    m_faults->show();
    markLines(lines);
    if (!lines.isEmpty())
        goToLine(lines.front());
    return lines;
}

void ScriptEditor::markLines(const QList<int>& lines)
{
    QList<QTextEdit::ExtraSelection> marks;
    for (int line : lines) {
        const QTextBlock block = m_text->document()->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(0xff, 0xd6, 0xd6));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    // Replaces the marks of the previous check, and an empty list clears them. They are drawn over
    // the text and do not change the script.
    m_text->setExtraSelections(marks);
}

void ScriptEditor::goToLine(int line)
{
    const QTextBlock block = m_text->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    m_text->setTextCursor(QTextCursor(block));
    m_text->centerCursor();
}

} // namespace sestava::designer
