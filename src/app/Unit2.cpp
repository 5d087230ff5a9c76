#include "app/Unit2.h"

#include "app/catalogue_reader.h"
#include "app/fce_import_so.h"
#include "app/standard_error_report.h"
#include "app/window_fonts.h"
#include "icons/icons.h"
#include "rep/rep_crypt.h"
#include "rep/rep_data_components.h"
#include "rep/rep_designer.h"
#include "rep/rep_dialog_controls.h"
#include "rep/rep_document_exports.h"
#include "rep/rep_image_exports.h"
#include "rep/rep_mail_export.h"
#include "rep/rep_object_kinds.h"
#include "rep/rep_ole_object.h"
#include "rep/rep_pdf_export.h"
#include "rep/rep_report.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;
using namespace sestava::rep;

namespace stitkar2 {
namespace {

constexpr QSize clientSize(592, 323);

// System menu and minimise, no maximise; the border still sizes.
constexpr Qt::WindowFlags formWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The menu colours of the window's design: a light grey highlight on button face.
void applyMenuColours(QWidget *menu, const QColor &buttonFace)
{
    QPalette colours = menu->palette();
    colours.setColor(QPalette::Window, buttonFace);
    colours.setColor(QPalette::Button, buttonFace);
    colours.setColor(QPalette::Highlight, QColor(226, 225, 219));
    // Text on so light a highlight must stay dark to be read.
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::WindowText));
    menu->setPalette(colours);
}

} // namespace

TForm1::TForm1(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent, formWindowFlags)
    , programFolder_(programFolder)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"stitkar2"_s);
    setFont(formFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    buildMenuBar();
    createReportComponents();

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(u"OpenDialog1"_s);
    OpenDialog1->setNameFilter(u"sestavy (*.sestava)"_s);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: the designer then opens on an empty report.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);

    // Created after the open dialog, as the window declares its components.
    repDBDataset1 = new TrepDBDataset(this);
    repDBDataset1->setObjectName(u"repDBDataset1"_s);
    repDBDataset1->UserName = u"repDBDataset1"_s;
    repDBDataset1->CloseDataSource = false;
    repDBDataset1->BCDToCurrency = false;
    // Then the kinds and the later exports, in the order the window declares its components.
    createObjectKindComponents();
    createLaterExportComponents();

    const QScreen *screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize, screen->availableGeometry())
                       : QRect(QPoint(0, 0), clientSize));

    // As with any event handler, a failure goes to the standard error report and
    // the window still opens, with what was built up to the failure.
    try {
        FormCreate();
    } catch (...) {
        reportException(std::current_exception());
    }
}

void TForm1::buildMenuBar()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"ActionMainMenuBar1"_s);
    // The menu belongs inside the window, also on desktops with a global menu.
    bar->setNativeMenuBar(false);
    bar->setFont(menuBarFont());
    // 26 px high as designed, taller only when the desktop's font needs it.
    bar->setMinimumHeight(26);
    const QColor buttonFace = palette().color(QPalette::Button);
    applyMenuColours(bar, buttonFace);

    // Every handler runs from the event queue, after the menu has closed: no menu
    // code is left below a modal dialog, a nested wait or an exception on its way
    // to the standard error report.
    upravitsestavua = new QAction(sestava::icons::icon(u"edit"_s), u"&sestavu"_s, this);
    upravitsestavua->setObjectName(u"upravitsestavua"_s);
    connect(upravitsestavua, &QAction::triggered, this, &TForm1::upravitsestavuaExecute, Qt::QueuedConnection);
    upravitkonfiguracia = new QAction(sestava::icons::icon(u"tools"_s), u"&konfiguraci"_s, this);
    upravitkonfiguracia->setObjectName(u"upravitkonfiguracia"_s);
    connect(upravitkonfiguracia, &QAction::triggered, this, &TForm1::upravitkonfiguraciaExecute,
            Qt::QueuedConnection);

    QMenu *editMenu = bar->addMenu(u"&upravit"_s);
    editMenu->setObjectName(u"upravit"_s);
    editMenu->addAction(upravitsestavua);
    editMenu->addSeparator();
    editMenu->addAction(upravitkonfiguracia);

    printMenu_ = bar->addMenu(u"&tisknout"_s);
    printMenu_->setObjectName(u"tisknout"_s);
    // The print items follow a separator, which shows even when it stands alone.
    printMenu_->setSeparatorsCollapsible(false);
    printMenu_->addSeparator();

    for (QMenu *menu : {editMenu, printMenu_}) {
        menu->setFont(bar->font());
        applyMenuColours(menu, buttonFace);
    }
}

// The kinds of template objects that the window's reports may hold, beyond
// text, pictures, lines and shapes.
void TForm1::createObjectKindComponents()
{
    const auto kind = [this](const QString &name, const QString &element) {
        auto *component = new TrepObjectKind(this, element);
        component->setObjectName(name);
        return component;
    };
    repBarCodeObject1 = kind(u"repBarCodeObject1"_s, u"barcode"_s);
    repCheckBoxObject1 = kind(u"repCheckBoxObject1"_s, u"checkbox"_s);
    repOLEObject1 = new TrepOLEObject(this, [](const QString &document) { shellopenwait(document, QString()); });
    repOLEObject1->setObjectName(u"repOLEObject1"_s);
    repRichObject1 = kind(u"repRichObject1"_s, u"richtext"_s);
    repGradientObject1 = kind(u"repGradientObject1"_s, u"gradient"_s);
    repChartObject1 = new TrepChartObject(this);
    repChartObject1->setObjectName(u"repChartObject1"_s);
}

// The window's stored settings of the report engine's components.
void TForm1::createReportComponents()
{
    repReport1 = new TrepReport(this);
    repReport1->setObjectName(u"repReport1"_s);
    repReport1->IniFile = u"\\Software\\Sestava"_s;
    repReport1->PreviewOptions.Buttons = sestava::preview::AllButtons;
    repReport1->PreviewOptions.Zoom = 1.0;

    // New reports in the designer: JavaScript, Arial 10 pt, 10 mm margins, A4 portrait.
    repDesigner1 = new TrepDesigner(this);
    repDesigner1->setObjectName(u"repDesigner1"_s);
    repDesigner1->DefaultScriptLanguage = u"JavaScript"_s;
    repDesigner1->DefaultFont = QFont(u"Arial"_s, 10);
    repDesigner1->DefaultPaperSize = 9;
    repDesigner1->DefaultOrientation = TrepDesigner::poPortrait;
    repDesigner1->GradientEnd = QColor(218, 214, 182);
    repDesigner1->TemplatesExt = u"sestava"_s;

    repUserDataSet1 = new TrepUserDataSet(this);
    repUserDataSet1->setObjectName(u"repUserDataSet1"_s);
    repUserDataSet1->UserName = u"repUserDataSet1"_s;

    repSQLComponents1 = new TrepSQLComponents(this);
    repSQLComponents1->setObjectName(u"repSQLComponents1"_s);

    repDialogControls1 = new TrepDialogControls(this);
    repDialogControls1->setObjectName(u"repDialogControls1"_s);

    createExportComponents();
}

namespace {

// The settings that all exports share.
void shared(TrepExportFilter *component, const QString &name)
{
    component->setObjectName(name);
    component->UseFileCache = true;
    component->ShowProgress = true;
    component->OverwritePrompt = false;
    component->DataOnly = false;
}

} // namespace

// The export formats of the preview's export menu, in its order, each with
// the settings that all exports share and its own.
void TForm1::createExportComponents()
{
    repPDFExport1 = new TrepPDFExport(this);
    shared(repPDFExport1, u"repPDFExport1"_s);
    repPDFExport1->PrintOptimized = false;
    repPDFExport1->Outline = false;
    repPDFExport1->Background = false;
    repPDFExport1->HTMLTags = true;
    repPDFExport1->Quality = 95;
    repPDFExport1->Author = u"Sestava"_s;
    repPDFExport1->Subject = u"Sestava PDF export"_s;
    repPDFExport1->ProtectionFlags = u"print,modify,copy,annotate"_s;
    repPDFExport1->HideToolbar = false;
    repPDFExport1->HideMenubar = false;
    repPDFExport1->HideWindowUI = false;
    repPDFExport1->FitWindow = false;
    repPDFExport1->CenterWindow = false;
    repPDFExport1->PrintScaling = false;

    repHTMLExport1 = new TrepHTMLExport(this);
    shared(repHTMLExport1, u"repHTMLExport1"_s);
    repHTMLExport1->FixedWidth = true;
    repHTMLExport1->Background = false;
    repHTMLExport1->Centered = false;
    repHTMLExport1->EmptyLines = true;
    repHTMLExport1->Print = false;
    repHTMLExport1->PictureType = u"PNG"_s;

    repXLSExport1 = new TrepXLSExport(this);
    shared(repXLSExport1, u"repXLSExport1"_s);
    repXLSExport1->ExportEMF = true;
    repXLSExport1->AsText = false;
    repXLSExport1->Background = true;
    repXLSExport1->FastExport = true;
    repXLSExport1->PageBreaks = true;
    repXLSExport1->EmptyLines = true;
    repXLSExport1->SuppressPageHeadersFooters = false;

    repTIFFExport1 = new TrepTIFFExport(this);
    shared(repTIFFExport1, u"repTIFFExport1"_s);

    repMailExport1 = new TrepMailExport(this);
    shared(repMailExport1, u"repMailExport1"_s);
    repMailExport1->ShowExportDialog = true;
    repMailExport1->SmtpPort = 25;
    repMailExport1->UseIniFile = true;
    repMailExport1->TimeOut = 60;
    repMailExport1->ConfirmReading = false;
    repMailExport1->UseMAPI = u"SMTP"_s;

    repXMLExport1 = new TrepXMLExport(this);
    shared(repXMLExport1, u"repXMLExport1"_s);
    repXMLExport1->Background = true;
    repXMLExport1->Creator = u"Sestava"_s;
    repXMLExport1->EmptyLines = true;
    repXMLExport1->SuppressPageHeadersFooters = false;
    repXMLExport1->RowsCount = 0;
    repXMLExport1->Split = u"None"_s;
}

// The formats the window declares after its object kinds, and the template
// crypter among them: encrypted templates open, with no key or password of
// the program's own.
void TForm1::createLaterExportComponents()
{
    repDOCXExport1 = new TrepDOCXExport(this);
    shared(repDOCXExport1, u"repDOCXExport1"_s);
    repDOCXExport1->OpenAfterExport = false;
    repDOCXExport1->PictureType = u"PNG"_s;

    repJPEGExport1 = new TrepJPEGExport(this);
    shared(repJPEGExport1, u"repJPEGExport1"_s);
    repBMPExport1 = new TrepBMPExport(this);
    shared(repBMPExport1, u"repBMPExport1"_s);
    repGIFExport1 = new TrepGIFExport(this);
    shared(repGIFExport1, u"repGIFExport1"_s);

    repSVGExport1 = new TrepSVGExport(this);
    shared(repSVGExport1, u"repSVGExport1"_s);
    repSVGExport1->OpenAfterExport = false;
    repSVGExport1->MultiPage = false;
    repSVGExport1->Formatted = false;
    repSVGExport1->PictureFormat = u"PNG"_s;
    repSVGExport1->UnifiedPictures = true;
    repSVGExport1->EmbeddedPictures = true;
    repSVGExport1->EmbeddedCSS = true;

    repCrypt1 = new TrepCrypt(this);
    repCrypt1->setObjectName(u"repCrypt1"_s);

    repDotMatrixExport1 = new TrepDotMatrixExport(this);
    shared(repDotMatrixExport1, u"repDotMatrixExport1"_s);
    repDotMatrixExport1->EscModel = 0;
    repDotMatrixExport1->GraphicFrames = false;
    repDotMatrixExport1->SaveToFile = false;
    repDotMatrixExport1->UseIniSettings = true;

    repCrossObject1 = new TrepObjectKind(this, u"crosstab"_s);
    repCrossObject1->setObjectName(u"repCrossObject1"_s);
}

void TForm1::addPrintAction(int tag, const QString &caption)
{
    auto *action = new QAction(sestava::icons::icon(u"print"_s), caption, this);
    action->setObjectName(u"tisk_sestavy_%1"_s.arg(tag));
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, action] { spustsestavu(action); }, Qt::QueuedConnection);
    printMenu_->addAction(action);
}

void TForm1::FormCreate()
{
    const QString catalogue = catalogueFile(programFolder_);
    if (QFileInfo(catalogue).isFile()) {
        const QStringList lines = readCatalogue(catalogue);
        Tparsedstring fields;
        for (int i = 0; i < lines.size(); ++i) {
            parsestring(u';', lines.at(i), fields);
            addPrintAction(i, fields.constFirst());
        }
    }
    OpenDialog1->setDirectory(reportsFolder(programFolder_));
}

void TForm1::spustsestavu(const QAction *Sender)
{
    // Read afresh: the item stands for whatever line is now at its position.
    const QStringList lines = readCatalogue(catalogueFile(programFolder_));
    const int tag = Sender->data().toInt();
    if (tag < 0 || tag >= lines.size())
        return; // the catalogue has become shorter since the menu was built
    Tparsedstring fields;
    parsestring(u';', lines.at(tag), fields);
    const QString path = templateFile(programFolder_, fields.size() > 1 ? fields.at(1) : QString());
    if (!QFileInfo(path).isFile()) {
        QMessageBox::critical(this, u"Chyba"_s,
                              u"Soubor s tiskovou sestavou nenalezen "_s + QDir::toNativeSeparators(path) + u'!');
        return;
    }
    repReport1->LoadFromFile(path, false);
    repReport1->ShowReport(true);
}

void TForm1::upravitsestavuaExecute()
{
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty())
        return;
    // A name that is no file leaves the report emptied and without a name;
    // a faulty template has shown its faults. The designer opens either way.
    repReport1->LoadFromFile(chosen.constFirst(), false);
    repReport1->DesignReport(true, false);
}

void TForm1::upravitkonfiguraciaExecute()
{
    shellopenwait(catalogueFile(programFolder_), QString());
}

} // namespace stitkar2
