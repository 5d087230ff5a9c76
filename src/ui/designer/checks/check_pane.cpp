/*
 * Runs the report's check and shows its diagnostics as rows, then leads from a row back to the
 * item it concerns. A row stores the item's name instead of a pointer, and activate() resolves it
 * against the report as it is at that moment. An item deleted or renamed since the check is thus
 * simply not found.
 */
#include "designer/checks/check_pane.h"

#include "designer/document/designer_document.h"
#include "icons/icons.h"
#include "model/report.h"
#include "run/report_run.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sestava::designer {

ReportItem* findItemByName(ReportItem& report, const QString& name)
{
    // findChild() treats a null name as matching any child, so a nameless fault would lead to an
    // arbitrary item.
    if (name.isEmpty())
        return nullptr;
    // findChild() searches the descendants but not the report itself.
    if (report.name() == name)
        return &report;
    return report.findChild<ReportItem*>(name);
}

CheckPane::CheckPane(DesignerDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_list(new QTreeWidget(this)), m_summary(new QLabel(this))
{
    auto* tools = new QToolBar(this);
    QAction* run = tools->addAction(icons::icon(QStringLiteral("find")), QStringLiteral("Zkontrolovat šablonu"));
    connect(run, &QAction::triggered, this, &CheckPane::check);
    tools->addWidget(m_summary);

    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Závažnost"), QStringLiteral("Položka"), QStringLiteral("Zpráva")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setWordWrap(true);
    connect(m_list, &QTreeWidget::itemActivated, this, &CheckPane::activate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(m_list, 1);
}

// Each call starts a new run and replaces the whole list, so rows from an earlier check do not
// linger.
int CheckPane::check()
{
    const Report& report = m_document.report();
    run::ReportRun run(report);
    FillOptions options;
    // A report without a file name has no folder to offer, and the option keeps its default.
    if (!report.fileName().isEmpty())
        options.templateFolder = QFileInfo(report.fileName()).absolutePath();
    run.check(options);

    m_list->clear();
    int faults = 0;
    for (const Diagnostic& d : run.diagnostics().items()) {
        const bool error = d.severity == Severity::Error;
        const QString severity = error ? QStringLiteral("Chyba")
                                 : d.severity == Severity::Warning ? QStringLiteral("Varování")
                                                                   : QStringLiteral("Poznámka");
        // Passing the list as parent appends the row and gives the list ownership; clear() deletes
        // it at the next check.
        auto* row = new QTreeWidgetItem(m_list, {severity, d.object, d.message});
        // Warnings and notes share an icon; the text in the first column tells them apart.
        row->setIcon(0, style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
        row->setToolTip(2, d.toString());
        // The compiler names the place as "Object.property".
        row->setData(1, Qt::UserRole, d.object.section(u'.', 0, 0));
        // Counts notes and warnings as well as errors, so the summary reports a template in order
        // only when the list is empty.
        ++faults;
    }
    m_summary->setText(faults == 0 ? QStringLiteral("Šablona je v pořádku.")
                                   : QStringLiteral("Nalezeno potíží: %1").arg(faults));
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    return faults;
}

void CheckPane::activate(QTreeWidgetItem* row)
{
    ReportItem* item = findItemByName(m_document.report(), row->data(1, Qt::UserRole).toString());
    // The row names no item, or one that is no longer in the report: the selection stays as it
    // was.
    if (!item)
        return;
    // Selects before emitting, so that listeners already find the item selected.
    m_document.setSelection({item});
    emit itemActivated(item);
}

} // namespace sestava::designer
