/*
 * Carries one export format for a component: finds it in the registry, gathers its settings, asks
 * the user and writes the files. Settings sit in Q_PROPERTY members where a subclass declares them
 * and in m_others otherwise; options() merges both, and resolveOptions() turns the result into the
 * set the format works with. editOptions() loads, shows and stores settings, while
 * confirmOverwrite() and exportToFile() each resolve them anew from the same members. A
 * process-wide list of living components, kept by constructor and destructor, feeds registered().
 */
#include "rep/rep_export_filter.h"

#include "export/core/export_sink.h"
#include "export/registry/export_registry.h"
#include "icons/icons.h"
#include "rep/export_options_dialog.h"
#include "rep/export_progress.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

// Export components live on the UI thread only, so a plain list serves.
std::vector<TrepExportFilter*>& components()
{
    // Created at first use, so a component can register however early it is made. Appending keeps
    // the list in creation order.
    static std::vector<TrepExportFilter*> filters;
    return filters;
}

// Shown when the user turned OverwritePrompt on and a target exists.
QStringList existingTargets(const exporting::Exporter& format, const exporting::ExportOptions& options,
                            const QString& path, int pageCount)
{
    QStringList existing;
    // With a file per page the names for pages 1 to pageCount are tested and the plain path is
    // not: a three-page report checks three names.
    if (format.filePerPage(options)) {
        for (int page = 1; page <= pageCount; ++page)
            if (QFileInfo::exists(exporting::pageFileName(path, page)))
                existing << exporting::pageFileName(path, page);
    } else if (QFileInfo::exists(path)) {
        existing << path;
    }
    return existing;
}

} // namespace

TrepExportFilter::TrepExportFilter(QObject* owner, QString formatId)
    : QObject(owner)
    , m_formatId(std::move(formatId))
{
    // Only the pointer is stored here. The virtual available() is first asked in registered(),
    // once the subclass is complete.
    components().push_back(this);
}

TrepExportFilter::~TrepExportFilter()
{
    auto& filters = components();
    // A pointer left behind would dangle, because registered() calls through each one in the list.
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

const exporting::Exporter* TrepExportFilter::exporter() const
{
    return exporting::findExporter(m_formatId);
}

QString TrepExportFilter::caption() const
{
    const exporting::Exporter* format = exporter();
    // The bare id stands in for an unregistered format, so titles and messages still have a name
    // to show.
    return format ? format->caption() : m_formatId;
}

QString TrepExportFilter::fileSuffix() const
{
    const exporting::Exporter* format = exporter();
    return format ? format->suffix() : m_formatId;
}

QString TrepExportFilter::fileFilter() const
{
    const exporting::Exporter* format = exporter();
    return format ? format->fileFilter() : QString();
}

QIcon TrepExportFilter::icon() const
{
    return icons::fileTypeIcon(fileSuffix());
}

QString TrepExportFilter::settingsGroup() const
{
    // className() includes the namespace: "sestava::rep::TrepPDFExport" is cut after its last
    // colon to "TrepPDFExport", then loses four characters and gives "PDFExport". Renaming a class
    // therefore loses touch with its stored settings.
    QString name = QString::fromLatin1(metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    return name.startsWith(u"Trep"_s) ? name.mid(4) : name;
}

exporting::ExportOptions TrepExportFilter::options() const
{
    exporting::ExportOptions values;
    const exporting::Exporter* format = exporter();
    if (!format)
        return values;
    for (const exporting::ExportOption& setting : format->options()) {
        // The option's name doubles as the property's name. An undeclared one yields an invalid
        // QVariant and falls through to m_others; a setting found in neither place is left out.
        const QVariant member = property(setting.name.toLatin1().constData());
        if (member.isValid())
            values.insert(setting.name, member);
        else if (m_others.contains(setting.name))
            values.insert(setting.name, m_others.value(setting.name));
    }
    return values;
}

void TrepExportFilter::setOptions(const exporting::ExportOptions& options)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QByteArray name = it.key().toLatin1();
        // The check comes first because setProperty() on an undeclared name would create a dynamic
        // property, and the value would never reach m_others.
        if (metaObject()->indexOfProperty(name.constData()) >= 0)
            setProperty(name.constData(), it.value());
        else
            m_others.insert(it.key(), it.value());
    }
}

void TrepExportFilter::loadOptions(QSettings& settings)
{
    const exporting::Exporter* format = exporter();
    if (!format || !remembersOptions())
        return;
    settings.beginGroup(settingsGroup());
    // Each setting is resolved alone, so one stale value cannot cause the other stored ones to be
    // rejected.
    for (const exporting::ExportOption& setting : format->options()) {
        if (!settings.contains(setting.name))
            continue;
        // A stored value the format no longer takes is left out: the
        // component's own stays.
        exporting::ExportOptions resolved;
        QString ignored;
        if (exporting::resolveOptions({setting}, {{setting.name, settings.value(setting.name)}}, &resolved, &ignored))
            setOptions({{setting.name, resolved.value(setting.name)}});
    }
    settings.endGroup();
}

void TrepExportFilter::saveOptions(QSettings& settings) const
{
    if (!remembersOptions())
        return;
    settings.beginGroup(settingsGroup());
    // Only settings the component holds are written; the others get no key in the store.
    const exporting::ExportOptions values = options();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
}

bool TrepExportFilter::editOptions(QWidget* parent, QSettings& settings)
{
    const exporting::Exporter* format = exporter();
    if (!format)
        return false;
    // Loading comes before the dialog, so stored values replace the members' current ones and the
    // user starts from the last choice.
    loadOptions(settings);
    const std::vector<exporting::ExportOption> settingsOfFormat = format->options();
    if (settingsOfFormat.empty())
        return true;
    exporting::ExportOptions values;
    QString error;
    if (!exporting::resolveOptions(settingsOfFormat, options(), &values, &error)) {
        QMessageBox::warning(parent, u"Export – %1"_s.arg(caption()),
                             u"Uložené nastavení exportu nelze použít (%1); platí výchozí hodnoty."_s.arg(error));
        // Resolving an empty set gives the format's defaults, so the dialog still opens after the
        // warning.
        exporting::resolveOptions(settingsOfFormat, {}, &values, &error);
    }
    if (!editExportOptions(parent, u"Export – %1"_s.arg(caption()), settingsOfFormat, values))
        return false;
    // Reached only when the dialog was accepted. After a cancel the component keeps what
    // loadOptions() brought in.
    setOptions(values);
    saveOptions(settings);
    return true;
}

bool TrepExportFilter::chooseDestination(QWidget* parent, QSettings& settings)
{
    (void)parent;
    (void)settings;
    return true;
}

bool TrepExportFilter::confirmOverwrite(QWidget* parent, const QString& path, int pageCount) const
{
    const exporting::Exporter* format = exporter();
    if (!OverwritePrompt || !format)
        return true;
    exporting::ExportOptions resolved;
    QString error;
    if (!exporting::resolveOptions(format->options(), options(), &resolved, &error))
        return true; // the export itself reports the bad setting
    // Resolved options are needed here because they decide between one file and a file per page.
    const QStringList existing = existingTargets(*format, resolved, path, pageCount);
    if (existing.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Question, u"Export – %1"_s.arg(caption()),
                    existing.size() == 1 ? u"Soubor %1 už existuje.\nChcete ho přepsat?"_s.arg(existing.front())
                                         : u"Soubory %1 a další (celkem %2) už existují.\nChcete je přepsat?"_s
                                               .arg(existing.front())
                                               .arg(existing.size()),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(u"&Přepsat"_s, QMessageBox::AcceptRole);
    box.addButton(u"&Zrušit"_s, QMessageBox::RejectRole);
    // Enter replaces the files; leaving the box by any way other than this button counts as a
    // refusal.
    box.setDefaultButton(replace);
    box.exec();
    return box.clickedButton() == replace;
}

bool TrepExportFilter::exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                                    QWidget* progressParent)
{
    const exporting::Exporter* format = exporter();
    if (!format) {
        *error = u"Formát exportu %1 není v tomto programu k dispozici."_s.arg(m_formatId);
        return false;
    }
    exporting::ExportOptions resolved;
    if (!exporting::resolveOptions(format->options(), options(), &resolved, error))
        return false;
    ExportProgress progress(ShowProgress ? progressParent : nullptr, u"Export – %1"_s.arg(caption()));
    exporting::ExportSink sink(readFiles);
    const exporting::ExportJob job{report, resolved, DataOnly, progress.callback()};
    // Emptied just before writing, because a false result with no text means that the user
    // cancelled.
    error->clear();
    if (!format->write(job, path, sink, error))
        return false; // the sink drops every file of the export: nothing half-written is left
    // The files take their place only at this commit, so opening the result has to come after it.
    if (!sink.commit(error))
        return false;
    // Looked up by name because only some subclasses declare it; elsewhere the invalid QVariant
    // reads as false.
    if (property("OpenAfterExport").toBool())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

std::vector<TrepExportFilter*> TrepExportFilter::registered()
{
    std::vector<TrepExportFilter*> available;
    // Availability is asked on each call, so a component of an unregistered format stays in the
    // list but is not returned.
    for (TrepExportFilter* filter : components())
        if (filter->available())
            available.push_back(filter);
    return available;
}

TrepExportFilter* TrepExportFilter::registered(const QString& formatId)
{
    // The oldest available component wins when several share a format, and case is ignored: "PDF"
    // finds "pdf".
    for (TrepExportFilter* filter : registered())
        if (filter->formatId().compare(formatId, Qt::CaseInsensitive) == 0)
            return filter;
    return nullptr;
}

} // namespace sestava::rep
