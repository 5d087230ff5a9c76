/*
 * Takes one template from loading to prepared pages. Loading fills the report and notes its
 * faults; startRun then makes a run of the template and askDialogs puts the template's dialogs to
 * the user, in that order, before a preparation fills the pages through the function from
 * preparationWork. PrepareReport waits for that fill in a local event loop, while ShowReport hands
 * it to a preview window that can prepare again. The run sits in a slot shared with the worker, so
 * a template change during a preview swaps the run without disturbing a fill in progress.
 */
#include "rep/rep_report.h"

#include "fill/report_filler.h"
#include "model/report_page.h"
#include "dialogs/widget_dialog_host.h"
#include "rep/password_prompt.h"
#include "rep/rep_data_components.h"
#include "rep/rep_object_kinds.h"
#include "rep/rep_preview_host.h"
#include "rep/rep_settings.h"
#include "run/report_run.h"
#include "run/template_load.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>

#include <mutex>

using namespace Qt::StringLiterals;

namespace sestava::rep {

// The GUI thread puts a new run here when the template changes; each
// preparation takes the one that is current when it starts.
struct TrepReport::RunSlot {
    // The caller gets its own share of the run, so a fill keeps its run alive even if put()
    // replaces it meanwhile. The lock covers just the pointer, not the fill.
    std::shared_ptr<run::ReportRun> take()
    {
        const std::lock_guard lock(mutex);
        return current;
    }
    void put(std::shared_ptr<run::ReportRun> run)
    {
        const std::lock_guard lock(mutex);
        current = std::move(run);
    }

    std::mutex mutex;
    std::shared_ptr<run::ReportRun> current;
};

namespace {

// What the report object holds before the first load: one empty Letter page.
void makeInitialReport(Report& report)
{
    auto* page = new ReportPage(&report);
    page->setName(u"Page1"_s);
    page->paper = ReportPage::Paper::Letter;
}

QString diagnosticsText(const Diagnostics& diagnostics)
{
    QStringList lines;
    // Notes of severity Info are left out, so a list holding nothing else gives an empty text.
    for (const Diagnostic& d : diagnostics.items())
        if (d.severity != Severity::Info)
            lines << d.toString();
    return lines.join(u'\n');
}

} // namespace

ReportFileNotFound::ReportFileNotFound(const QString& path)
    : std::runtime_error(u"Soubor se sestavou %1 nebyl nalezen."_s.arg(QDir::toNativeSeparators(path)).toStdString())
{
}

TrepReport::TrepReport(QObject* owner) : QObject(owner), m_report(std::make_unique<Report>())
{
    makeInitialReport(*m_report);
}

TrepReport::~TrepReport() = default;

std::unique_ptr<QSettings> TrepReport::settings() const
{
    return openSettings(IniFile);
}

bool TrepReport::LoadFromFile(const QString& FileName, bool ExceptionIfNotFound)
{
    // Cleared before the load is tried: even when the file turns out to be missing, no pages or
    // run of the former template remain.
    m_prepared.reset();
    m_run.reset();
    m_loadDiagnostics.clear();
    const bool existed = run::loadTemplate(*m_report, FileName, m_loadDiagnostics);
    if (!existed) {
        // Thrown after the reset above, so a caller that catches it holds an emptied report, not
        // the former one.
        if (ExceptionIfNotFound)
            throw ReportFileNotFound(FileName);
        return false;
    }

    // The template decides these preview settings; the others stay as set.
    PreviewOptions.OutlineVisible = m_report->previewOutlineVisible;
    PreviewOptions.ThumbnailsVisible = m_report->previewThumbnailsVisible;
    PreviewOptions.PagesInCache = m_report->previewPageCacheSize;

    // Faults do not change the result: true says that the file existed, and startRun later refuses
    // the faulty template.
    if (m_loadDiagnostics.hasErrors())
        showDiagnostics(u"Chyba v šabloně sestavy"_s, m_loadDiagnostics,
                        u"Dokud šablona obsahuje chyby, sestava se z ní nepřipraví. Opravte šablonu."_s);
    return true;
}

void TrepReport::templateChanged()
{
    // Without a run there is nothing to renew; the next startRun reads the changed template
    // anyway.
    if (!m_run)
        return;
    // The new run prints what the user chose in the dialogs for this one.
    auto changed = std::make_shared<run::ReportRun>(*m_report, m_loadDiagnostics);
    // Answers are carried over because this path does not go through askDialogs. A fill already
    // under way finishes on the run it took, and the next one finds this run in the slot.
    changed->setAnswers(m_run->take()->answers());
    m_run->put(std::move(changed));
}

bool TrepReport::startRun()
{
    auto started = std::make_shared<run::ReportRun>(*m_report, m_loadDiagnostics);
    if (!started->isRunnable()) {
        m_fillDiagnostics = started->diagnostics();
        // The load has told the user already, and that nothing is prepared.
        if (!m_loadDiagnostics.hasErrors())
            showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
        return false;
    }
    // Each start gets a slot of its own, so work handed out earlier keeps drawing from its old
    // slot. The slot is made only once the run has passed the check.
    m_run = std::make_shared<RunSlot>();
    m_run->put(std::move(started));
    return true;
}

FillOptions TrepReport::runOptions() const
{
    FillOptions options;
    options.variables = Variables;
    // Taken from the template's path: "/data/sestavy/a.xml" gives "/data/sestavy". A template
    // without a file name uses the current folder.
    options.templateFolder = FileName().isEmpty() ? QDir::currentPath() : QFileInfo(FileName()).absolutePath();
    applyDataComponents(options);
    applyObjectKinds(options);
    return options;
}

bool TrepReport::askDialogs()
{
    // Requires a successful startRun, as m_run is dereferenced unchecked.
    const std::shared_ptr<run::ReportRun> current = m_run->take();
    if (!current->hasDialogs())
        return true;
    FillOptions options = runOptions();
    // The options hold a bare pointer to this prompt, so it has to live until askDialogs on the
    // run has returned.
    PasswordPrompt prompt(QApplication::activeWindow());
    options.passwords = &prompt;
    const std::unique_ptr<QSettings> store = settings();
    // A report without a name is titled after its file: "/data/faktura.xml" gives "faktura".
    const QString title = m_report->name().isEmpty() ? QFileInfo(FileName()).completeBaseName() : m_report->name();
    dialogs::WidgetDialogHost host(QApplication::activeWindow(), store.get(), FileName(), title);
    switch (current->askDialogs(&host, options)) {
    case run::DialogOutcome::Answered:
        return true;
    case run::DialogOutcome::Cancelled:
        // The user chose not to print: no report, and nothing to report.
        m_fillDiagnostics.clear();
        return false;
    case run::DialogOutcome::Failed:
        break;
    }
    m_fillDiagnostics = current->diagnostics();
    showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
    return false;
}

// Everything that needs the GUI thread is done here, before the work is handed over. The returned
// function owns its options, prompt and slot and does not touch this object, so it can run on a
// worker thread.
preview::ReportPreparation::Work TrepReport::preparationWork()
{
    FillOptions options = runOptions();
    auto prompt = std::make_shared<PasswordPrompt>(QApplication::activeWindow());
    return [options, prompt, slot = m_run](page::PreparedReport& out, std::atomic<bool>& cancel,
                                           Diagnostics& diagnostics) mutable {
        options.passwords = prompt.get();
        options.cancel = &cancel;
        // Taken on each call rather than captured, so that a repeated preparation picks up the run
        // templateChanged() has put there.
        const std::shared_ptr<run::ReportRun> current = slot->take();
        const bool ok = current->fill(options, out);
        // Appended whether or not the fill succeeded, since warnings matter after a success too.
        diagnostics.append(current->diagnostics());
        return ok;
    };
}

bool TrepReport::PrepareReport(bool ClearLastReport)
{
    // When the last report is kept, its pages also survive a rejected template or a cancelled
    // dialog, because m_prepared is replaced only after a fill.
    if (ClearLastReport)
        m_prepared.reset();
    if (!startRun() || !askDialogs())
        return false;
    preview::ReportPreparation preparation;
    // Not preparation.wait(): the fill may ask for a password on this thread
    // (the prompt), so events must keep flowing until it has ended. User input
    // outside the prompt's own dialog waits.
    QEventLoop untilFinished;
    // Connected before start(), so the end of a very short fill cannot be missed.
    connect(&preparation, &preview::ReportPreparation::finished, &untilFinished, &QEventLoop::quit);
    preparation.start(preparationWork(), EngineOptions.UseFileCache ? page::PageStore::Mode::FileCache
                                                                      : page::PageStore::Mode::Memory);
    untilFinished.exec(QEventLoop::ExcludeUserInputEvents);
    m_prepared = preparation.preparedReport();
    m_fillDiagnostics = preparation.diagnostics();
    if (m_fillDiagnostics.hasErrors())
        showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
    // Only errors count as failure; a fill that left warnings still returns true.
    return !m_fillDiagnostics.hasErrors();
}

void TrepReport::ShowReport(bool ClearLastReport)
{
    if (ClearLastReport)
        m_prepared.reset();
    if (!startRun() || !askDialogs())
        return;

    RepPreviewHost host(*this);
    preview::PreviewSettings settings;
    settings.buttons = PreviewOptions.Buttons;
    settings.zoom = PreviewOptions.Zoom;
    settings.outlineVisible = PreviewOptions.OutlineVisible;
    settings.thumbnailsVisible = PreviewOptions.ThumbnailsVisible;
    settings.title = m_report->name().isEmpty() ? QFileInfo(FileName()).completeBaseName() : m_report->name();
    settings.fileBaseName = QFileInfo(FileName()).completeBaseName();

    preview::PreviewWindow window(host, settings, QApplication::activeWindow());
    preview::ReportPreparation preparation;
    // The handler refers to the local preparation, which is why ShowReport must not return while a
    // fill can still finish. A cancelled fill keeps its diagnostics but shows no message.
    connect(&preparation, &preview::ReportPreparation::finished, this, [&](bool, bool cancelled) {
        m_fillDiagnostics = preparation.diagnostics();
        if (!cancelled && m_fillDiagnostics.hasErrors())
            showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
    });
    // Has to come before exec(), which does not return until the preview closes.
    emit previewOpened(&window);
    window.attach(preparation, preparationWork());
    if (PreviewOptions.Modal)
        window.setWindowModality(Qt::ApplicationModal);
    if (PreviewOptions.Maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    // The window may be closed in the middle of a fill. Cancelling first keeps the wait short, and
    // waiting ensures that the worker is done before the locals it uses are destroyed and the
    // pages are fetched.
    preparation.cancel();
    preparation.wait();
    m_prepared = window.preparedReport();
}

void TrepReport::showDiagnostics(const QString& title, const Diagnostics& diagnostics, const QString& outcome)
{
    // Only the message box is skipped; callers keep the diagnostics in their members, where they
    // can still be read.
    if (m_silent)
        return;
    QString text = diagnosticsText(diagnostics);
    if (!outcome.isEmpty())
        text += u"\n\n"_s + outcome;
    QMessageBox::critical(QApplication::activeWindow(), title, text);
}

} // namespace sestava::rep
