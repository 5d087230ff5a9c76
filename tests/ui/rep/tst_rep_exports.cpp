// The export components: each holds its format's settings and reaches the
// format through the registry; the options dialog built from the format's
// options and the settings store, progress with cancel, the question before
// files are replaced, DataOnly.

#include "cups/cups_server.h"
#include "export/registry/export_registry.h"
#include "rep/rep_document_exports.h"
#include "rep/rep_image_exports.h"
#include "rep/rep_pdf_export.h"
#include "text/text_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaProperty>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using namespace sestava;
using namespace sestava::rep;
using namespace Qt::StringLiterals;

namespace {

// A page of A4 with one line of text in a band of the given kind per entry.
page::PreparedPage textPage(page::PreparedReport& report, const std::vector<std::pair<QString, page::BandRole>>& lines)
{
    // Lines are stacked from the top: boxes are 10 high and start 15 apart, so the first two begin
    // at 20 and 35 and never overlap. The text is laid out against the report passed in, so the
    // page must be appended to that same report.
    page::PreparedPage p;
    p.size = QSizeF(210, 297);
    double top = 20;
    for (const auto& [text, role] : lines) {
        text::Span span;
        span.text = text;
        span.font = page::FontKey{QStringLiteral("Liberation Sans"), 12.0, false, false};
        text::LayoutSpec spec;
        spec.width = 150;
        spec.height = 10;
        page::TextItem item;
        item.box = QRectF(20, top, 150, 10);
        item.object = QStringLiteral("Text");
        item.role = role;
        item.runs = text::layoutText({span}, spec, report).runs;
        p.items.push_back(std::move(item));
        top += 15;
    }
    return p;
}

// Builds a finished report whose pages differ by their number, so a test can tell page 2 from page
// 1. Callers write *report(2) directly in a call: the temporary lives until that whole expression
// ends, which covers an export that is done when it returns, but no pointer to it may be kept
// beyond that.
std::unique_ptr<page::PreparedReport> report(int pages)
{
    auto r = std::make_unique<page::PreparedReport>();
    r->info().title = QStringLiteral("Přehled plateb");
    for (int i = 0; i < pages; ++i)
        r->pages().append(textPage(*r, {{QStringLiteral("Hlavička strany %1").arg(i + 1), page::BandRole::PageHeader},
                                        {QStringLiteral("Řádek dat %1").arg(i + 1), page::BandRole::MasterData}}));
    // Closes the page list after the last append; the tests hand over reports in this finished
    // state.
    r->pages().finish();
    return r;
}

// Gives the program's standard output as text. If it can't be started or is not done within 30
// seconds the result is empty, so a caller's contains() check then fails instead of the test
// hanging.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
    // counts as well. Subfolders are left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs `act` on the next modal window of type W once it shows.
template <class W>
void onNextModal(std::function<void(W*)> act)
{
    // Must be called before the code that opens the dialog, because that call blocks until the
    // dialog is closed. The timer fires inside the dialog's own event loop. `act` has to close the
    // window, or the blocked call does not return; what it captures by reference must still be
    // alive then.
    QTimer::singleShot(0, [act] {
        // Looks up to 300 times with 10 ms between, about 3 seconds in total. The wait keeps
        // events running, so a window that opens a little later is still found.
        for (int i = 0; i < 300; ++i) {
            // The cast gives null both when no modal window is up and when the one on top is of
            // another type; in either case the loop goes on waiting.
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                act(w);
                return;
            }
            QTest::qWait(10);
        }
        // Returns from this lambda alone: the failure is recorded, but the test function that set
        // up the timer carries on to its own checks.
        QFAIL("no dialog opened");
    });
}

// Every component of the window, in its order.
std::vector<std::unique_ptr<TrepExportFilter>> allComponents()
{
    // The components have no parent, so the returned vector is their sole owner. The pointers that
    // TrepExportFilter::registered() hands out are valid only while they live, which is why the
    // tests keep the vector in a local variable even where they don't read it.
    std::vector<std::unique_ptr<TrepExportFilter>> list;
    list.push_back(std::make_unique<TrepPDFExport>(nullptr));
    list.push_back(std::make_unique<TrepHTMLExport>(nullptr));
    list.push_back(std::make_unique<TrepXLSExport>(nullptr));
    list.push_back(std::make_unique<TrepTIFFExport>(nullptr));
    list.push_back(std::make_unique<TrepXMLExport>(nullptr));
    list.push_back(std::make_unique<TrepDOCXExport>(nullptr));
    list.push_back(std::make_unique<TrepJPEGExport>(nullptr));
    list.push_back(std::make_unique<TrepBMPExport>(nullptr));
    list.push_back(std::make_unique<TrepGIFExport>(nullptr));
    list.push_back(std::make_unique<TrepSVGExport>(nullptr));
    list.push_back(std::make_unique<TrepDotMatrixExport>(nullptr));
    return list;
}

} // namespace

// Each test makes its own components, reports and temporary folder, so nothing set on a component
// carries over to the next. The CUPS server is the exception: it is started once and serves the
// whole run, and its job numbers run on with it.
class TstRepExports : public QObject {
    Q_OBJECT
    testing::CupsServer m_cups;

private slots:
    void initTestCase()
    {
        // Before anything looks up a printer: Qt reads the CUPS server once.
        const QString problem = m_cups.startForThisProcess(QStringLiteral("Kancelar"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // A second queue beside the one the server starts with. The dot-matrix test needs two, to
        // tell a choice that was remembered from one that was made anew.
        QVERIFY2(m_cups.addRawQueue(QStringLiteral("Jehlickova")), qPrintable(m_cups.errorText()));
    }

    void pdfComponentHoldsItsSettings()
    {
        TrepPDFExport pdf(nullptr);
        // These four belong to the component and are checked as members, because the map below
        // holds the format's settings without them.
        QVERIFY(pdf.UseFileCache && pdf.ShowProgress && !pdf.OverwritePrompt && !pdf.DataOnly);
        // The whole map is compared, so a key too many fails as well as a missing one. A new
        // setting on the component, or a changed default, has to be entered here too.
        const QVariantMap expected{
            {QStringLiteral("PrintOptimized"), false}, {QStringLiteral("Outline"), false},
            {QStringLiteral("Background"), false},     {QStringLiteral("HTMLTags"), true},
            {QStringLiteral("Quality"), 95},           {QStringLiteral("Author"), QStringLiteral("Sestava")},
            {QStringLiteral("Subject"), QStringLiteral("Sestava PDF export")},
            {QStringLiteral("ProtectionFlags"), QStringLiteral("print,modify,copy,annotate")},
            {QStringLiteral("HideToolbar"), false},    {QStringLiteral("HideMenubar"), false},
            {QStringLiteral("HideWindowUI"), false},   {QStringLiteral("FitWindow"), false},
            {QStringLiteral("CenterWindow"), false},   {QStringLiteral("PrintScaling"), false}};
        QCOMPARE(pdf.options(), expected);
    }

    // A component whose format is not registered shows nowhere; the others
    // keep the window's order, which is the registry's.
    void onlyRegisteredFormatsAreOffered()
    {
        const auto components = allComponents();
        QStringList offered, expected;
        // The list is gathered from the live components made above; the loop below works out the
        // same list independently, by asking the format registry about each one.
        for (TrepExportFilter* c : TrepExportFilter::registered())
            offered << c->formatId();
        for (const auto& c : components) {
            if (exporting::findExporter(c->formatId())) {
                expected << c->formatId();
                QVERIFY(!c->icon().isNull());
                QVERIFY(!c->caption().isEmpty());
            } else {
                // Looking up by id must agree with the list: a component without a format is not
                // found that way either.
                QVERIFY(!TrepExportFilter::registered(c->formatId()));
            }
        }
        QCOMPARE(offered, expected);
        QStringList registry;
        // The registry may hold formats that none of these components stands for, so it is
        // narrowed to the expected ones before the two orders are compared.
        for (const exporting::Exporter* format : exporting::exporters())
            if (expected.contains(format->id()))
                registry << format->id();
        QCOMPARE(offered, registry);
        // Guards against an empty run: with no format registered, the lists above would all be
        // empty and equal.
        QVERIFY(offered.contains(QStringLiteral("pdf")));
    }

    // Every member of a component reaches its format as an option of the
    // same name and a type the format takes (formats land one by one: this
    // holds for each that is registered).
    void membersAreTheFormatsOptions()
    {
        // Members that steer the component itself. They are the exceptions allowed below when the
        // format has no option of that name.
        const QStringList componentOnly{QStringLiteral("OpenAfterExport"), QStringLiteral("SaveToFile"),
                                        QStringLiteral("UseIniSettings")};
        const auto components = allComponents();
        for (TrepExportFilter* c : TrepExportFilter::registered()) {
            const std::vector<exporting::ExportOption> settings = c->exporter()->options();
            exporting::ExportOptions resolved;
            QString error;
            // Resolving the component's values against the format's own option list is what checks
            // the types: a value the format refuses gives an error, shown here with the format's
            // id.
            QVERIFY2(exporting::resolveOptions(settings, c->options(), &resolved, &error),
                     qPrintable(c->formatId() + u": "_qs + error));
            const QMetaObject* meta = c->metaObject();
            // Qt numbers inherited properties first, so starting at the base class's count skips
            // those of QObject and TrepExportFilter and leaves what the concrete component adds.
            for (int i = TrepExportFilter::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
                const QString name = QString::fromLatin1(meta->property(i).name());
                const bool known = std::any_of(settings.begin(), settings.end(),
                                               [&](const exporting::ExportOption& o) { return o.name == name; });
                QVERIFY2(known || componentOnly.contains(name), qPrintable(c->formatId() + u": "_qs + name));
            }
        }
    }

    void exportUsesTheComponentsSettings_data()
    {
        QTest::addColumn<bool>("dataOnly");
        QTest::newRow("whole pages") << false;
        QTest::newRow("data only") << true;
    }
    void exportUsesTheComponentsSettings()
    {
        QFETCH(bool, dataOnly);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("platby.pdf"));
        TrepPDFExport pdf(nullptr);
        // The call below has no parent window, and nothing here is to be cancelled, so the
        // progress dialog is switched off.
        pdf.ShowProgress = false;
        pdf.DataOnly = dataOnly;
        pdf.Author = QStringLiteral("Účtárna Nováková");
        pdf.Subject = QStringLiteral("Platby za březen");
        QString error;
        QVERIFY2(pdf.exportToFile(*report(2), path, &error, nullptr), qPrintable(error));
        // Author and subject come from the component, the title from the report's own info;
        // pdfinfo shows that both sources end up in the file.
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QStringLiteral("Účtárna Nováková")), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Platby za březen")), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("Přehled plateb")));
        // The dash makes pdftotext write to standard output, which is what run() returns.
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Řádek dat 2")), qPrintable(text));
        // The data line is expected in both rows, while the page header may appear only with whole
        // pages: DataOnly goes by the band role that textPage() gave each item.
        QCOMPARE(text.contains(QStringLiteral("Hlavička strany")), !dataOnly);
    }

    // Cancelled from the progress dialog: no file, no temporary file.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("one file") << QStringLiteral("pdf");
        QTest::newRow("a file per page") << QStringLiteral("jpeg");
    }
    void cancelLeavesNothing()
    {
        QFETCH(QString, format);
        const auto components = allComponents();
        TrepExportFilter* component = TrepExportFilter::registered(format);
        QVERIFY(component);
        QTemporaryDir dir;
        QWidget window;
        // Fires once the export lets events run, when the progress dialog exists as a child of the
        // window passed in. Should no dialog be there, nothing is cancelled, the export succeeds
        // and the check below fails.
        QTimer::singleShot(0, &window, [&window] {
            if (auto* progress = window.findChild<QProgressDialog*>())
                progress->cancel();
        });
        QString error;
        QVERIFY(!component->exportToFile(*report(3), dir.filePath(QStringLiteral("zruseny.") + component->fileSuffix()),
                                         &error, &window));
        // False with an empty error is how a cancel is told from a failure, so the caller knows
        // there is nothing to report.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    // OverwritePrompt false replaces without asking; true asks in Czech about
    // what exists, for a file per page about the pages' files.
    void overwritePrompt_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("replace"); // the answer, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("goesOn");
        const QString pdf = QStringLiteral("pdf"), jpeg = QStringLiteral("jpeg");
        QTest::newRow("no prompt") << pdf << "vystup.pdf" << false << false << false << true;
        // The file that exists has another name than the target vystup.pdf, so there is nothing to
        // ask about even with the prompt on.
        QTest::newRow("prompt, nothing there") << pdf << "jiny.pdf" << true << false << false << true;
        QTest::newRow("prompt, replaced") << pdf << "vystup.pdf" << true << true << true << true;
        QTest::newRow("prompt, kept") << pdf << "vystup.pdf" << true << false << true << false;
        // The target is vystup.jpg, which does not exist itself. With a file per page, page 2 goes
        // to vystup.2.jpg, and that is the file the question has to find.
        QTest::newRow("page files, kept") << jpeg << "vystup.2.jpg" << true << false << true << false;
        QTest::newRow("page files, no prompt") << jpeg << "vystup.2.jpg" << false << false << false << true;
    }
    void overwritePrompt()
    {
        QFETCH(QString, format);
        QFETCH(QString, existing);
        QFETCH(bool, prompt);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        QFETCH(bool, goesOn);
        const auto components = allComponents();
        TrepExportFilter* component = TrepExportFilter::registered(format);
        QVERIFY(component);
        component->OverwritePrompt = prompt;
        component->ShowProgress = false;
        QTemporaryDir dir;
        {
            QFile old(dir.filePath(existing));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("staré") > 0);
        }
        QString question;
        // Set up only where a question is expected, because onNextModal() fails the test when no
        // dialog shows.
        if (asked) {
            onNextModal<QMessageBox>([&question, replace](QMessageBox* box) {
                question = box->text();
                // The button is found by its Czech label, with the & that marks its shortcut, so
                // the labels are tested along with the answer.
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == (replace ? QStringLiteral("&Přepsat") : QStringLiteral("&Zrušit")))
                        button->click();
            });
        }
        const QString path = dir.filePath(QStringLiteral("vystup.") + component->fileSuffix());
        // The page count is what lets a format with a file per page work out its file names; it
        // matches the three-page report exported below. The question is separate from the export,
        // which is called only after a yes.
        const bool ok = component->confirmOverwrite(nullptr, path, 3);
        QCOMPARE(ok, goesOn);
        QCOMPARE(!question.isEmpty(), asked);
        if (asked)
            QVERIFY2(question.contains(dir.filePath(existing)) && question.contains(QStringLiteral("přepsat")),
                     qPrintable(question));
        if (!ok)
            return;
        QString error;
        QVERIFY2(component->exportToFile(*report(3), path, &error, nullptr), qPrintable(error));
        // Where the old text has to be gone: for a file per page the target name itself is not
        // written, so the page file that existed is read; otherwise the target is.
        const QString written = component->exporter()->filePerPage(component->options()) ? dir.filePath(existing) : path;
        QFile replaced(written);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QVERIFY(replaced.readAll() != "staré");
    }

    // The dialog shows the format's options with the component's values and
    // writes the choices into the component and the settings store; a new
    // component takes them from there. Cancel changes nothing.
    void optionsDialogRoundTrip()
    {
        // The store is a file in a temporary folder, so the user's own settings are neither read
        // nor changed.
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("nastaveni.ini")), QSettings::IniFormat);
        {
            TrepPDFExport pdf(nullptr);
            onNextModal<QDialog>([](QDialog* d) {
                // The dialog's widgets carry the option's name as their object name, which is how
                // the tests find them. Renaming an option therefore changes these lookups as well.
                QCOMPARE(d->findChild<QSpinBox*>(QStringLiteral("Quality"))->value(), 95);
                d->findChild<QCheckBox*>(QStringLiteral("Outline"))->setChecked(true);
                d->findChild<QLineEdit*>(QStringLiteral("Author"))->setText(QStringLiteral("Účtárna"));
                d->findChild<QSpinBox*>(QStringLiteral("Quality"))->setValue(70);
                auto* flags = d->findChild<QListWidget*>(QStringLiteral("ProtectionFlags"));
                QCOMPARE(flags->count(), 4);
                // The list shows Czech captions, but the component keeps the format's words. Item
                // 1 stands for "modify", so unchecking it turns "print,modify,copy,annotate" into
                // "print,copy,annotate", as checked below.
                QCOMPARE(flags->item(1)->text(), QStringLiteral("úpravy"));
                flags->item(1)->setCheckState(Qt::Unchecked);
                d->accept();
            });
            QVERIFY(pdf.editOptions(nullptr, store));
            QVERIFY(pdf.Outline);
            QCOMPARE(pdf.Author, QStringLiteral("Účtárna"));
            QCOMPARE(pdf.Quality, 70);
            QCOMPARE(pdf.ProtectionFlags, QStringLiteral("print,copy,annotate"));
        }
        store.sync();
        // The key is made of the component's group and the option's name; settings already saved
        // by users depend on both staying the same.
        QCOMPARE(store.value(QStringLiteral("PDFExport/Quality")).toInt(), 70);
        {
            // The first component is gone by now, so the values can come from the store alone.
            TrepPDFExport again(nullptr);
            again.loadOptions(store);
            QVERIFY(again.Outline);
            QCOMPARE(again.Author, QStringLiteral("Účtárna"));
            QCOMPARE(again.ProtectionFlags, QStringLiteral("print,copy,annotate"));
            onNextModal<QDialog>([](QDialog* d) {
                d->findChild<QCheckBox*>(QStringLiteral("Outline"))->setChecked(false);
                d->reject();
            });
            QVERIFY(!again.editOptions(nullptr, store));
            // The box was unchecked before the dialog was rejected, so this shows that the choices
            // are copied into the component on accept, not while editing.
            QVERIFY(again.Outline);
        }

        // A format's options the component has no member for: a spin box and a choice.
        if (!exporting::findExporter(QStringLiteral("tiff")))
            QFAIL("the TIFF format is not registered");
        TrepTIFFExport tiff(nullptr);
        onNextModal<QDialog>([](QDialog* d) {
            d->findChild<QSpinBox*>(QStringLiteral("Resolution"))->setValue(300);
            auto* colours = d->findChild<QComboBox*>(QStringLiteral("ColorMode"));
            // Found by the item's data, which is the format's value, rather than by the caption
            // shown to the user.
            colours->setCurrentIndex(colours->findData(QStringLiteral("Gray")));
            d->accept();
        });
        QVERIFY(tiff.editOptions(nullptr, store));
        // Without a member to hold it, the value is still part of options(), the map that is given
        // to the format.
        QCOMPARE(tiff.options().value(QStringLiteral("Resolution")).toInt(), 300);
        TrepTIFFExport later(nullptr);
        later.loadOptions(store);
        QCOMPARE(later.options().value(QStringLiteral("ColorMode")).toString(), QStringLiteral("Gray"));
        QCOMPARE(later.options().value(QStringLiteral("Resolution")).toInt(), 300);
    }

    // Dot-matrix text with SaveToFile false names no file: the user picks a
    // printer queue (the last one offered again) and the text goes there raw.
    void dotMatrixTextGoesToAPrinterQueue()
    {
        const auto components = allComponents();
        // The lookup returns the base class, so the cast relies on "txt" being the id of the
        // dot-matrix component and of no other in the list.
        auto* dotMatrix = static_cast<TrepDotMatrixExport*>(TrepExportFilter::registered(QStringLiteral("txt")));
        QVERIFY2(dotMatrix, "the dot-matrix format is not registered");
        dotMatrix->ShowProgress = false;
        QVERIFY(!dotMatrix->writesFile());
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("nastaveni.ini")), QSettings::IniFormat);
        QStringList offered;
        onNextModal<QDialog>([&offered](QDialog* d) {
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("Printer"));
            // The queue's name is the item's data. The names are collected here and checked after
            // the dialog has closed.
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemData(i).toString();
            printers->setCurrentIndex(printers->findData(QStringLiteral("Jehlickova")));
            d->accept();
        });
        QVERIFY(dotMatrix->chooseDestination(nullptr, store));
        QVERIFY2(offered.contains(QStringLiteral("Jehlickova")), qPrintable(offered.join(u',')));
        QString error;
        // The path is empty because the destination is the queue picked above; chooseDestination()
        // has to come first.
        QVERIFY2(dotMatrix->exportToFile(*report(2), QString(), &error, nullptr), qPrintable(error));
        // Printing goes on after the export returns, so the spooled file can be read only when the
        // server has finished its jobs.
        QVERIFY2(m_cups.waitUntilIdle(20000), qPrintable(m_cups.errorText()));
        // Job 1 is the first one this server received. A test that prints earlier in the run would
        // shift the number.
        QFile job(m_cups.spooledDocument(1));
        QVERIFY2(job.open(QIODevice::ReadOnly), qPrintable(job.fileName()));
        const QByteArray spooled = job.readAll();
        // The tail of "Řádek dat 2" without its accented letters, so the check holds whichever
        // encoding the text was sent in.
        QVERIFY2(spooled.contains("dek dat 2"), spooled.left(400).constData());
        QVERIFY(!spooled.contains("%PDF"));

        TrepDotMatrixExport later(nullptr);
        QString preselected;
        onNextModal<QDialog>([&preselected](QDialog* d) {
            // Read before the dialog is rejected: the preselection comes from the store that the
            // first component wrote to, as this one is new.
            preselected = d->findChild<QComboBox*>(QStringLiteral("Printer"))->currentData().toString();
            d->reject();
        });
        QVERIFY(!later.chooseDestination(nullptr, store));
        QCOMPARE(preselected, QStringLiteral("Jehlickova"));

        // UseIniSettings false: the choice is neither taken from the store nor kept there.
        TrepDotMatrixExport forgetful(nullptr);
        forgetful.UseIniSettings = false;
        QSettings empty(dir.filePath(QStringLiteral("prazdne.ini")), QSettings::IniFormat);
        onNextModal<QDialog>([](QDialog* d) {
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("Printer"));
            printers->setCurrentIndex(printers->findData(QStringLiteral("Kancelar")));
            d->accept();
        });
        QVERIFY(forgetful.chooseDestination(nullptr, empty));
        QCOMPARE(forgetful.options().value(QStringLiteral("Printer")).toString(), QStringLiteral("Kancelar"));
        QVERIFY(empty.allKeys().isEmpty());
        // The store names the other queue, so if it were read here the choice of Kancelar would be
        // overwritten.
        forgetful.loadOptions(store); // holds Jehlickova
        QCOMPARE(forgetful.options().value(QStringLiteral("Printer")).toString(), QStringLiteral("Kancelar"));
    }

    // A value in the store that the format does not take leaves the
    // component's own.
    void badStoredValueIsIgnored()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("nastaveni.ini")), QSettings::IniFormat);
        // Not a number, so Quality has to stay at its default of 95. The second entry is a good
        // one and is still taken: one bad value does not discard the rest.
        store.setValue(QStringLiteral("PDFExport/Quality"), QStringLiteral("hodně"));
        store.setValue(QStringLiteral("PDFExport/Outline"), QStringLiteral("true"));
        TrepPDFExport pdf(nullptr);
        pdf.loadOptions(store);
        QCOMPARE(pdf.Quality, 95);
        QVERIFY(pdf.Outline);
    }
};

// The class is declared in a source file, so the generated moc code has to be included after it;
// without that include the program does not link.
QTEST_MAIN(TstRepExports)
#include "tst_rep_exports.moc"
