// Every dialog a user of the program meets speaks Czech: each is opened
// offscreen with the program's translations, and none of its labels,
// buttons, tabs, list items or column titles may be a text Qt asked to
// translate and no catalogue knew (Qt's English source string).
#include "czech/czech_texts.h"
#include "cups/cups_server.h"
#include "model/data_items.h"
#include "page/prepared_report.h"
#include "preview/page_setup_dialog.h"
#include "print/print_dialog.h"
#include "rep/password_prompt.h"
#include "rep/rep_document_exports.h"
#include "rep/rep_image_exports.h"
#include "rep/rep_pdf_export.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMutex>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;
using namespace sestava;

namespace {

// Asked last: whatever reaches it, no catalogue translated.
class MissedTexts : public QTranslator {
public:
    // A QTranslator with no catalogue loaded counts as empty by default. This one answers from
    // code, so it must say otherwise.
    bool isEmpty() const override { return false; }
    // Records the source text and returns a null string, which tells Qt that no translation was
    // found; the source text is then shown as usual.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // Qt allows translation from several threads at once, and this const method changes the
        // set, hence the lock and the mutable members.
        QMutexLocker lock(&m_mutex);
        m_missed.insert(normalised(QString::fromUtf8(source)));
        return {};
    }
    QSet<QString> missed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_missed;
    }
    // "&Pages:" and "Pages" are the same text to the eye.
    static QString normalised(QString text)
    {
        text.remove(u'&');
        text = text.trimmed();
        if (text.endsWith(u':'))
            text.chop(1);
        return text;
    }

private:
    mutable QMutex m_mutex;
    mutable QSet<QString> m_missed;
};

// Set once in initTestCase and read by english(), so no dialog can be checked before that has run.
MissedTexts* missedTexts = nullptr;

// Adds the window title and the texts of the visible widgets under `top`, normalised in the same
// way as the missed source texts so that the two can be compared.
void collect(QWidget* top, QStringList& texts)
{
    auto add = [&](const QString& t) {
        // Texts that come to nothing after normalising, such as a lone colon, are dropped.
        if (!MissedTexts::normalised(t).isEmpty())
            texts << MissedTexts::normalised(t);
    };
    add(top->windowTitle());
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Widgets on tabs that are not current are invisible too, which is why textsOf() turns
        // every tab and collects again.
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            // Reads the model rather than the screen, starting at the view's root index: in a file
            // dialog that is the shown folder, not the whole file system.
            const QAbstractItemModel* model = view->model();
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                add(model->headerData(c, Qt::Horizontal).toString());
                // The cap of 50 rows for each column keeps a large folder from slowing the test.
                for (int r = 0; r < std::min(50, model->rowCount(view->rootIndex())); ++r)
                    add(model->index(r, c, view->rootIndex()).data().toString());
            }
        }
    }
}

// The dialog's texts on every page of its tabs.
QStringList textsOf(QWidget* dialog)
{
    // Texts repeat here, because what lies outside the tabs is collected again for each tab;
    // english() removes the duplicates.
    QStringList texts;
    collect(dialog, texts);
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            // The tab bar paints its titles itself, so collect() finds no widget that holds them.
            texts << MissedTexts::normalised(tabs->tabText(i));
            tabs->setCurrentIndex(i);
            // Lets the newly chosen page be shown and laid out before its widgets are tested for
            // visibility.
            QApplication::processEvents();
            collect(dialog, texts);
        }
    }
    return texts;
}

// Returns those of `texts` that no catalogue translated, each once and in order of appearance. An
// empty list means the dialog passed.
QStringList english(const QStringList& texts)
{
    // The set grows over the whole run, so a text first missed in an earlier dialog is still
    // recognised in a later one.
    const QSet<QString> missed = missedTexts->missed();
    QStringList found;
    for (const QString& t : texts)
        if (missed.contains(t) && !found.contains(t))
            found << t;
    return found;
}

// Runs `inspect` on the next modal dialog of type D, then closes it.
template <class D, class Inspect>
void onNextModal(Inspect inspect)
{
    // The call returns at once. The handler runs when an event loop next turns, which is normally
    // the loop of the modal dialog that the caller opens right after.
    QTimer::singleShot(0, [inspect] {
        // Tries about 300 times, 10 ms apart, so a dialog that never comes up fails after some 3
        // seconds instead of hanging the test.
        for (int i = 0; i < 300; ++i) {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                QTest::qWait(50); // views fill their models as they show
                inspect(d);
                // Through QDialog the slot is public whatever D declares. Rejecting also ends the
                // dialog's loop, so the blocked caller can go on.
                static_cast<QDialog*>(d)->reject();
                return;
            }
            QTest::qWait(10);
        }
        QFAIL("no dialog opened");
    });
}

} // namespace

class TestCzechDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printDialogAndPrinterProperties();
    void pageSetup();
    void openAndSaveFiles_data();
    void openAndSaveFiles();
    void exportOptions();
    void password();

private:
    testing::CupsServer m_cups;
    QTemporaryDir m_dir;
};

void TestCzechDialogs::initTestCase()
{
    const QString problem = m_cups.startForThisProcess(u"Kancelar"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Qt asks the translator installed last first. This one must therefore go in before the Czech
    // catalogues, or it would record texts that they do translate.
    missedTexts = new MissedTexts;
    QCoreApplication::installTranslator(missedTexts);
    czech::installCzechTexts();
}

void TestCzechDialogs::printDialogAndPrinterProperties()
{
    page::PreparedReport report;
    report.pages().append(page::PreparedPage{});
    report.pages().finish();
    print::PrintDefaults defaults;
    defaults.printerName = u"Kancelar"_s;
    QStringList dialogTexts, propertyTexts;
    // Runs while printWithDialog is blocked; the two lists are filled by reference and checked
    // after the dialog has been rejected.
    onNextModal<QPrintDialog>([&](QPrintDialog* d) {
        // The options (page ranges, double-sided printing) open with their button.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().endsWith(u">>"_s))
                b->click();
        // The opened options must be visible before the texts are gathered, or collect() would
        // pass over them.
        QApplication::processEvents();
        dialogTexts = textsOf(d);
        auto* properties = d->findChild<QPushButton*>(u"properties"_s);
        QVERIFY(properties);
        // Armed before the click that opens the properties. A print dialog is a QDialog too, so
        // the handler must not look before the new dialog is on top.
        onNextModal<QDialog>([&](QDialog* p) { propertyTexts = textsOf(p); });
        properties->click();
    });
    print::printWithDialog(nullptr, report, 0, defaults);
    QVERIFY(dialogTexts.contains(u"Kancelar"_s)); // the CUPS queue was reached
    QVERIFY(dialogTexts.contains(u"Stránky"_s));  // the page ranges' option was shown
    QVERIFY2(english(dialogTexts).isEmpty(), qPrintable(english(dialogTexts).join(u" | ")));
    // Without this, a properties dialog that never opened would pass as having no English text.
    QVERIFY(!propertyTexts.isEmpty());
    QVERIFY2(english(propertyTexts).isEmpty(), qPrintable(english(propertyTexts).join(u" | ")));
}

void TestCzechDialogs::pageSetup()
{
    // Shown without exec, so its texts can be read directly and no handler has to be queued.
    preview::PageSetupDialog dialog(preview::PageSettings{});
    dialog.show();
    QVERIFY(english(textsOf(&dialog)).isEmpty());
    // Czech decimal comma, though the tests run with LC_ALL=C.
    QCOMPARE(dialog.findChildren<QDoubleSpinBox*>().last()->text(), u"10,0 mm"_s);
}

void TestCzechDialogs::openAndSaveFiles_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestCzechDialogs::openAndSaveFiles()
{
    QFETCH(bool, save);
    // Gives the file list rows of two kinds, so that its name and type columns have something to
    // show.
    for (const char* name : {"faktura.pripravena", "faktura.pdf"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    QStringList texts;
    onNextModal<QFileDialog>([&](QFileDialog* d) { texts = textsOf(d); });
    const QString filter = u"Všechny soubory (*)"_s;
    if (save)
        QFileDialog::getSaveFileName(nullptr, u"Uložit"_s, m_dir.path(), filter);
    else
        QFileDialog::getOpenFileName(nullptr, u"Otevřít"_s, m_dir.path(), filter);
    // Proves that the view had loaded the folder when its texts were read; an empty list would
    // pass the check below.
    QVERIFY(texts.contains(u"faktura.pdf"_s));
    QVERIFY2(english(texts).isEmpty(), qPrintable(english(texts).join(u" | ")));
    // The type column comes from the system's file types, in Czech.
    for (const char* type : {"unknown", "PDF document", "Folder"})
        QVERIFY2(!texts.contains(QString::fromLatin1(type)), type);
}

// The options dialog of every registered format, built from its options.
void TestCzechDialogs::exportOptions()
{
    // The vector owns the filters and keeps them alive while the loop uses the raw pointers from
    // registered().
    const std::vector<std::shared_ptr<rep::TrepExportFilter>> components{
        std::make_shared<rep::TrepPDFExport>(nullptr),      std::make_shared<rep::TrepHTMLExport>(nullptr),
        std::make_shared<rep::TrepXLSExport>(nullptr),      std::make_shared<rep::TrepTIFFExport>(nullptr),
        std::make_shared<rep::TrepXMLExport>(nullptr),      std::make_shared<rep::TrepDOCXExport>(nullptr),
        std::make_shared<rep::TrepJPEGExport>(nullptr),     std::make_shared<rep::TrepBMPExport>(nullptr),
        std::make_shared<rep::TrepGIFExport>(nullptr),      std::make_shared<rep::TrepSVGExport>(nullptr),
        std::make_shared<rep::TrepDotMatrixExport>(nullptr)};
    // Options are stored in an ini file in the temporary folder, apart from the user's own
    // settings.
    QSettings settings(m_dir.filePath(u"nastaveni.ini"_s), QSettings::IniFormat);
    for (rep::TrepExportFilter* component : rep::TrepExportFilter::registered()) {
        // With no options there is nothing to label, so no handler may be queued for such a
        // format.
        if (component->exporter()->options().empty())
            continue;
        QStringList texts;
        onNextModal<QDialog>([&](QDialog* d) { texts = textsOf(d); });
        component->editOptions(nullptr, settings);
        QVERIFY2(!texts.isEmpty(), qPrintable(component->formatId()));
        // A known Czech label shows that the option names themselves were collected, not just the
        // buttons.
        if (component->formatId() == u"pdf"_s)
            QVERIFY(texts.contains(u"Autor"_s));
        QVERIFY2(english(texts).isEmpty(), qPrintable(component->formatId() + u": "_s + english(texts).join(u" | ")));
    }
}

void TestCzechDialogs::password()
{
    Connection connection;
    connection.setName(u"Sklad"_s);
    connection.user = u"novak"_s;
    rep::PasswordPrompt prompt(nullptr);
    QStringList texts;
    onNextModal<QDialog>([&](QDialog* d) { texts = textsOf(d); });
    // The handler rejects the prompt, so only its texts matter here and the returned password is
    // ignored.
    prompt.password(connection);
    QVERIFY(!texts.isEmpty());
    QVERIFY2(english(texts).isEmpty(), qPrintable(english(texts).join(u" | ")));
}

QTEST_MAIN(TestCzechDialogs)
#include "tst_czech_dialogs.moc"
