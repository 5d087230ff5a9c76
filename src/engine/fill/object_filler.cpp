/*
 * Gives object kinds their compile services and the base behaviour of a filler. FillCompiler
 * resolves paths and styles, and while it compiles it scans the source text for Page and
 * TotalPages, recording whether the page total is needed beforehand and how many expressions or
 * texts mention the page number. ObjectFiller watches its object for property changes.
 */
#include "fill/object_filler.h"

#include "model/report.h"
#include "model/report_object.h"
#include "model/style.h"

#include <QDir>
#include <QRegularExpression>

namespace sestava {

namespace {

int countTotalPagesMentions(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\bTotalPages\\b"));
    int n = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

bool mentionsPage(const QString& text)
{
    // "TotalPages" does not match, as there is no word boundary before its "Page"; the two scans
    // stay independent.
    static const QRegularExpression word(QStringLiteral("\\bPage\\b"));
    return text.contains(word);
}

} // namespace

FillCompiler::FillCompiler(const Report& report, QString templateFolder, script::ScriptEngine& script,
                           page::PreparedReport& prepared, ImageTable& images, Diagnostics& diagnostics)
    : m_report(report)
    , m_templateFolder(std::move(templateFolder))
    , m_script(script)
    , m_prepared(prepared)
    , m_diagnostics(diagnostics)
    , m_images(images)
{
}

QString FillCompiler::resolvePath(const QString& fileName) const
{
    // Templates made on Windows write "\" between folders.
    QString name = fileName.trimmed();
    name.replace(u'\\', u'/');
    // An absolute name ignores the template folder. With the folder /a/b, the name "..\c.png"
    // becomes /a/c.png.
    return QDir::cleanPath(QDir(m_templateFolder).absoluteFilePath(name));
}

const Style* FillCompiler::style(const QString& name, const ReportItem& user)
{
    if (name.isEmpty())
        return nullptr;
    if (const Style* s = m_report.style(name))
        return s;
    if (std::find(m_unknownStyles.begin(), m_unknownStyles.end(), name) == m_unknownStyles.end()) {
        m_unknownStyles.push_back(name);
        m_diagnostics.warning(FaultKind::Template,
                              QStringLiteral("Styl „%1“ v šabloně neexistuje; objekt se vytiskne bez něj. "
                                             "Doplňte styl nebo opravte jeho název.")
                                  .arg(name),
                              user.name());
    }
    return nullptr;
}

QString FillCompiler::where(const ReportItem& item, const char* property) const
{
    const QString name = item.name().isEmpty() ? item.elementName() : item.name();
    return name + u'.' + QLatin1StringView(property);
}

script::ExprId FillCompiler::compile(const QString& expression, const ReportItem& item, const char* property)
{
    // Unlike in a text, any mention here asks for the total beforehand.
    if (countTotalPagesMentions(expression) > 0)
        requireKnownTotalPages();
    if (mentionsPage(expression))
        ++m_pageNumberUses;
    return m_script.compile(expression, where(item, property), m_diagnostics, m_aggregates);
}

script::CompiledText FillCompiler::compileText(const QString& text, const ReportItem& item, const char* property)
{
    script::CompiledText compiled = m_script.compileText(text, where(item, property), m_diagnostics, m_aggregates);
    // [TotalPages] alone is deferred by the kind; any other use computes
    // with the total and needs it before the layout.
    int plain = 0;
    for (const auto& part : compiled.parts)
        plain += part.totalPages ? 1 : 0;
    // "[Page] / [TotalPages]" has one mention and one plain part, so nothing is asked for;
    // "[TotalPages - Page]" has one mention and no plain part, so the total is required.
    if (countTotalPagesMentions(text) > plain)
        requireKnownTotalPages();
    if (mentionsPage(text))
        ++m_pageNumberUses;
    return compiled;
}

ObjectFiller::ObjectFiller(const ReportObject& object)
    : m_object(object)
{
    // The connection has no context object, so the destructor must end it; otherwise a later
    // change would write to a destroyed filler. The lambda runs on the thread that emits the
    // signal.
    m_watch = QObject::connect(&object, &ReportItem::changed, [this] { m_changed.store(true, std::memory_order_relaxed); });
}

ObjectFiller::~ObjectFiller()
{
    QObject::disconnect(m_watch);
}

void ObjectFiller::split(ObjectOutput&, double, ObjectOutput&) const {}

void ObjectFiller::finishCut(ObjectOutput& out) const
{
    out.cutAway = 0.0;
}

bool ObjectFiller::takeChanged()
{
    // Reading and clearing in one step keeps a change that arrives in between from being lost.
    return m_changed.exchange(false, std::memory_order_relaxed);
}

} // namespace sestava
