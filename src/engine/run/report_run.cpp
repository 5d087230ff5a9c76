#include "run/report_run.h"

#include "io/validator.h"
#include "model/report.h"
#include "model/report_object.h"
#include "objects/template_kinds.h"
#include "page/prepared_report.h"

#include <QDir>
#include <QThread>

#include <algorithm>

namespace sestava::run {

using namespace Qt::StringLiterals;

namespace {

bool sameFault(const Diagnostic& a, const Diagnostic& b)
{
    return a.severity == b.severity && a.kind == b.kind && a.message == b.message && a.file == b.file
        && a.object == b.object && a.line == b.line && a.column == b.column;
}

// Whether `found` (from the compile or the fill) repeats `checked` (from the
// check): an error about the same item, or a warning about the same item
// that names the same thing besides it (the style „Zadny“).
bool restates(const Diagnostic& found, const Diagnostic& checked)
{
    if (found.severity != checked.severity || found.object.isEmpty() || found.object != checked.object)
        return false;
    if (found.severity == Severity::Error)
        return true;
    for (qsizetype open = found.message.indexOf(u'„'); open >= 0; open = found.message.indexOf(u'„', open + 1)) {
        const qsizetype close = found.message.indexOf(u'“', open);
        if (close < 0)
            break;
        const QString quoted = found.message.mid(open, close - open + 1);
        if (quoted != u'„' + found.object + u'“' && checked.message.contains(quoted))
            return true;
    }
    return false;
}

// The template item a diagnostic names ("Text1" or "Text1.text"), or nullptr.
const ReportItem* namedItem(const Report& report, const QString& object)
{
    const QString name = object.section(u'.', 0, 0);
    if (name.isEmpty())
        return nullptr;
    if (report.name() == name)
        return &report;
    return report.findChild<const ReportItem*>(name);
}

// Moves the copy's objects to the thread that fills, and back to no thread
// afterwards, so that they always live where they are used.
class ThreadHold {
public:
    explicit ThreadHold(QObject& object) : m_object(object) { m_object.moveToThread(QThread::currentThread()); }
    ~ThreadHold() { m_object.moveToThread(nullptr); }
    ThreadHold(const ThreadHold&) = delete;
    ThreadHold& operator=(const ThreadHold&) = delete;

private:
    QObject& m_object;
};

// Objects of kinds that the host program does not make available.
void refuseKindsNotOffered(const Report& report, const FillOptions& options, Diagnostics& found)
{
    if (!options.hostKinds)
        return;
    for (const ReportObject* object : report.findChildren<ReportObject*>()) {
        const ItemKind* kind = templateKinds().find(*object->metaObject());
        if (!kind || !kind->offeredByHost || options.hostKinds->contains(kind->element))
            continue;
        found.error(FaultKind::Template,
                    u"Objekt „%1“ (%2) nelze vytisknout: program, který sestavu spouští, tento druh objektu "
                    "nenabízí. Objekt odstraňte, nebo sestavu spusťte v programu, který ho nabízí."_s
                        .arg(object->objectName(), kind->caption.toLower()),
                    object->objectName());
    }
}

} // namespace

ReportRun::ReportRun(const Report& report, const Diagnostics& loaded)
{
    for (const Diagnostic& d : loaded.items())
        m_diagnostics.add(d);
    m_copy = copyReport(report, templateKinds());
    if (!m_copy) {
        m_diagnostics.error(FaultKind::Template,
                            QStringLiteral("Šablona obsahuje objekt, jehož druh tento program nezná; sestavu nelze "
                                           "připravit. Použijte novější verzi programu."));
        return;
    }
    Diagnostics found;
    io::validateReport(*m_copy, found);
    addPlaced(found);
    m_checked = found;
    m_runnable = !m_diagnostics.hasErrors();
    // The fill's thread takes the copy over (objects without a thread can
    // be taken by any).
    m_copy->moveToThread(nullptr);
}

ReportRun::~ReportRun() = default;

bool ReportRun::check(const FillOptions& options)
{
    if (!m_copy)
        return false;
    ThreadHold hold(*m_copy);
    Diagnostics found;
    refuseKindsNotOffered(*m_copy, options, found);
    const bool ok = compileReport(*m_copy, options, found) && !found.hasErrors();
    addPlaced(found);
    return ok && !m_diagnostics.hasErrors();
}

bool ReportRun::hasDialogs() const
{
    return m_copy && run::hasDialogs(*m_copy);
}

DialogOutcome ReportRun::askDialogs(DialogHost* host, const FillOptions& options)
{
    if (!m_runnable)
        return DialogOutcome::Failed;
    ThreadHold hold(*m_copy);
    Diagnostics found;
    const DialogOutcome outcome = run::askDialogs(*m_copy, host, options, m_answers, found);
    addPlaced(found);
    return outcome;
}

bool ReportRun::fill(const FillOptions& options, page::PreparedReport& out)
{
    if (!m_runnable) {
        out.pages().finish();
        return false;
    }
    ThreadHold hold(*m_copy);
    FillOptions answered = options;
    applyAnswers(*m_copy, m_answers, answered);
    Diagnostics found;
    refuseKindsNotOffered(*m_copy, options, found);
    if (found.hasErrors()) {
        out.pages().finish();
        addPlaced(found);
        return false;
    }
    const bool ok = fillReport(*m_copy, answered, out, found);
    addPlaced(found);
    return ok && !m_diagnostics.hasErrors();
}

void ReportRun::addPlaced(const Diagnostics& found)
{
    for (Diagnostic d : found.items()) {
        // Faults found while compiling or filling name the object, and their
        // line and column (if any) count within its expression or script, as
        // the message says. The item's place in the file lets the author go
        // straight to it.
        if (d.file.isEmpty() && !m_copy->fileName().isEmpty()) {
            d.file = QDir::toNativeSeparators(m_copy->fileName());
            const ReportItem* item = namedItem(*m_copy, d.object);
            d.line = item ? item->sourcePosition().line : 0;
            d.column = item ? item->sourcePosition().column : 0;
        }
        const auto& checked = m_checked.items();
        if (std::any_of(checked.begin(), checked.end(), [&](const Diagnostic& c) { return restates(d, c); }))
            continue;
        const auto& items = m_diagnostics.items();
        if (std::none_of(items.begin(), items.end(), [&](const Diagnostic& e) { return sameFault(e, d); }))
            m_diagnostics.add(std::move(d));
    }
}

} // namespace sestava::run
