/*
 * Edits an expression, or a text with bracketed inserts, in one line with a picker of names and an
 * error message below. Typing starts a short delay and then a check; finishing the edit, or
 * picking a name, checks at once and commits. The check only informs: a faulty expression is
 * committed too. The context supplies the report to compile against and, where available, the
 * fields of its data sets; without a report the editor still works, but checks nothing and offers
 * no names.
 */
#include "designer/inspector/expression_editor.h"

#include "model/data_items.h"
#include "model/report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sestava::designer {

namespace {

void addNames(QMenu* menu, const QString& title, const QStringList& names, ExpressionEditor* editor)
{
    if (names.isEmpty())
        return;
    QMenu* sub = menu->addMenu(title);
    // The name is captured by value because the action fires long after the loop variable is gone.
    for (const QString& name : names)
        sub->addAction(name, editor, [editor, name] { editor->insertName(name); });
}

} // namespace

ExpressionEditor::ExpressionEditor(ExpressionForm form, EditorContext context, QWidget* parent)
    : ValueEditor(parent),
      m_form(form),
      m_context(std::move(context)),
      m_edit(new QLineEdit(this)),
      m_pick(new QToolButton(this)),
      m_picker(new QMenu(this)),
      m_status(new QLabel(this)),
      m_delay(new QTimer(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(m_edit, 1);
    row->addWidget(m_pick);
    column->addLayout(row);
    column->addWidget(m_status);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(QStringLiteral("color: #c00000"));
    m_status->hide();

    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("Vložit pole, proměnnou nebo funkci"));
    m_pick->setMenu(m_picker);
    m_pick->setPopupMode(QToolButton::InstantPopup);
    // Filling the menu just before it opens keeps it in step with variables and data sets changed
    // since the last time.
    connect(m_picker, &QMenu::aboutToShow, this, &ExpressionEditor::fillPicker);

    // Each edit restarts the single-shot timer, so the compile runs once, 300 ms after the last
    // keystroke, rather than for every letter.
    m_delay->setSingleShot(true);
    m_delay->setInterval(300);
    connect(m_delay, &QTimer::timeout, this, &ExpressionEditor::check);
    connect(m_edit, &QLineEdit::textEdited, m_delay, qOverload<>(&QTimer::start));
    connect(m_edit, &QLineEdit::editingFinished, this, &ExpressionEditor::commit);
}

// Closing the window moves the focus away while the editor is half gone: no commit then.
ExpressionEditor::~ExpressionEditor()
{
    disconnect(m_edit, nullptr, this, nullptr);
}

void ExpressionEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_edit);
    m_shown = mixed ? QString() : value.toString();
    m_edit->setText(m_shown);
    m_edit->setPlaceholderText(mixed ? mixedText() : QString());
    // Called directly because setText raises no textEdited, and a message about the previous value
    // must not remain.
    check();
}

// Stops a pending delayed check, since this one covers the current text. Blank text or a missing
// report gives an empty message, which also hides the label. The label's text is the only store of
// the result and is what checkMessage reads back.
QString ExpressionEditor::check()
{
    m_delay->stop();
    QString message;
    if (m_context.report && !m_edit->text().trimmed().isEmpty()) {
        const Diagnostics found = checkExpression(*m_context.report, m_edit->text(), m_form, m_context.where);
        // Only the first error is shown; diagnostics of other severities are passed over.
        for (const Diagnostic& d : found.items())
            if (d.severity == Severity::Error) {
                message = d.message;
                break;
            }
    }
    m_status->setText(message);
    m_status->setVisible(!message.isEmpty());
    m_edit->setToolTip(message);
    return message;
}

QString ExpressionEditor::checkMessage() const
{
    return m_status->text();
}

void ExpressionEditor::insertName(const QString& name)
{
    // Goes in at the cursor or replaces the selection. "Page" becomes "[Page]" in a text with
    // inserts and stays "Page" in a plain expression.
    m_edit->insert(m_form == ExpressionForm::TextWithInserts ? u'[' + name + u']' : name);
    m_edit->setFocus();
    check();
    commit();
}

void ExpressionEditor::commit()
{
    const QString text = m_edit->text();
    check();
    // Compared after the check, so the message is refreshed even when there is nothing new to
    // commit.
    if (text == m_shown)
        return;
    m_shown = text;
    emit committed(text);
}

void ExpressionEditor::fillPicker()
{
    m_picker->clear();
    if (!m_context.report)
        return;
    const Report& report = *m_context.report;
    QMenu* fields = m_picker->addMenu(QStringLiteral("Pole"));
    for (const DataSetItem* dataSet : report.data()->dataSets()) {
        // fieldsOf is optional; without it a data set is treated like one whose fields are not
        // known yet.
        const QStringList known = m_context.fieldsOf ? m_context.fieldsOf(dataSet->name()) : QStringList();
        if (known.isEmpty()) {
            // The data set still gets a submenu, with a disabled line explaining why it has no
            // fields to pick.
            QAction* none = fields->addMenu(dataSet->name())->addAction(QStringLiteral("(pole jsou známa až po načtení dat)"));
            none->setEnabled(false);
            continue;
        }
        QStringList qualified;
        // Fields are inserted with their data set in front, the form DictionaryFields uses for its
        // keys.
        for (const QString& field : known)
            qualified << dataSet->name() + u'.' + field;
        addNames(fields, dataSet->name(), qualified, this);
    }
    // A report without data sets leaves this menu empty, so it is greyed out; the name groups
    // below are left out entirely when empty.
    fields->setEnabled(!fields->isEmpty());
    const ExpressionNames names = expressionNames(report);
    addNames(m_picker, QStringLiteral("Proměnné"), names.variables, this);
    addNames(m_picker, QStringLiteral("Hodnoty sestavy"), names.builtIns, this);
    addNames(m_picker, QStringLiteral("Funkce"), names.functions, this);
}

} // namespace sestava::designer
