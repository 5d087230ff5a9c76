#include "rep/rep_report.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report_page.h"
#include "rep/password_prompt.h"
#include "rep/rep_data_components.h"
#include "rep/rep_preview_host.h"
#include "rep/rep_settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace sestava::rep {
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
    m_prepared.reset();
    m_loadDiagnostics.clear();
    const bool existed = io::loadFromFile(*m_report, FileName, m_loadDiagnostics);
    if (!existed) {
        if (ExceptionIfNotFound)
            throw ReportFileNotFound(FileName);
        return false;
    }

    // The template decides these preview settings; the others stay as set.
    PreviewOptions.OutlineVisible = m_report->previewOutlineVisible;
    PreviewOptions.ThumbnailsVisible = m_report->previewThumbnailsVisible;
    PreviewOptions.PagesInCache = m_report->previewPageCacheSize;

    if (m_loadDiagnostics.hasErrors())
        showDiagnostics(u"Chyba v šabloně sestavy"_s, m_loadDiagnostics);
    return true;
}

preview::ReportPreparation::Work TrepReport::preparationWork()
{
    FillOptions options;
    options.variables = Variables;
    options.templateFolder = FileName().isEmpty() ? QDir::currentPath() : QFileInfo(FileName()).absolutePath();
    applyDataComponents(options);
    auto prompt = std::make_shared<PasswordPrompt>(QApplication::activeWindow());
    const Report* report = m_report.get();
    return [options, prompt, report](page::PreparedReport& out, std::atomic<bool>& cancel,
                                     Diagnostics& diagnostics) mutable {
        options.passwords = prompt.get();
        options.cancel = &cancel;
        return fillReport(*report, options, out, diagnostics);
    };
}

bool TrepReport::PrepareReport(bool ClearLastReport)
{
    if (ClearLastReport)
        m_prepared.reset();
    preview::ReportPreparation preparation;
    preparation.start(preparationWork(), EngineOptions.UseFileCache ? page::PageStore::Mode::FileCache
                                                                      : page::PageStore::Mode::Memory);
    preparation.wait();
    m_prepared = preparation.preparedReport();
    m_fillDiagnostics = preparation.diagnostics();
    if (m_fillDiagnostics.hasErrors())
        showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
    return !m_fillDiagnostics.hasErrors();
}

void TrepReport::ShowReport(bool ClearLastReport)
{
    if (ClearLastReport)
        m_prepared.reset();

    RepPreviewHost host(*this);
    preview::PreviewSettings settings;
    settings.buttons = PreviewOptions.Buttons;
    settings.zoom = PreviewOptions.Zoom;
    settings.outlineVisible = PreviewOptions.OutlineVisible;
    settings.thumbnailsVisible = PreviewOptions.ThumbnailsVisible;
    settings.title = m_report->name().isEmpty() ? QFileInfo(FileName()).completeBaseName() : m_report->name();
    settings.fileBaseName = QFileInfo(FileName()).completeBaseName();
    if (m_loadDiagnostics.hasErrors())
        settings.unfinished = u"Šablona sestavy obsahuje chyby, stránky ukazují jen to, co se z ní načetlo."_s;

    preview::PreviewWindow window(host, settings, QApplication::activeWindow());
    preview::ReportPreparation preparation;
    connect(&preparation, &preview::ReportPreparation::finished, this, [&](bool, bool cancelled) {
        m_fillDiagnostics = preparation.diagnostics();
        if (!cancelled && m_fillDiagnostics.hasErrors())
            showDiagnostics(u"Sestavu nelze připravit"_s, m_fillDiagnostics);
    });
    emit previewOpened(&window);
    window.attach(preparation, preparationWork());
    if (PreviewOptions.Modal)
        window.setWindowModality(Qt::ApplicationModal);
    if (PreviewOptions.Maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    preparation.cancel();
    preparation.wait();
    m_prepared = window.preparedReport();
}

void TrepReport::showDiagnostics(const QString& title, const Diagnostics& diagnostics)
{
    if (m_silent)
        return;
    QMessageBox::critical(QApplication::activeWindow(), title, diagnosticsText(diagnostics));
}

} // namespace sestava::rep
