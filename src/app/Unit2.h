/*
 * Declares a main window that joins a text catalogue of reports to one shared report engine. Its
 * constructor builds the menu bar first, then the engine's components and the open dialog, and
 * fills the print menu last. A print item carries only its line's position in the catalogue; a
 * click reads the catalogue again, finds the template on that line, loads it into the shared
 * report and shows it. Engine types are only forward declared, so including this header does not
 * pull in the engine's headers.
 */
#pragma once

#include "app/program_paths.h"

#include <QMainWindow>

class QAction;
class QFileDialog;
class QMenu;

namespace sestava::rep {
class TrepChartObject;
class TrepCrypt;
class TrepDBDataset;
class TrepDesigner;
class TrepDialogControls;
class TrepObjectKind;
class TrepOLEObject;
class TrepBMPExport;
class TrepDOCXExport;
class TrepDotMatrixExport;
class TrepGIFExport;
class TrepHTMLExport;
class TrepJPEGExport;
class TrepMailExport;
class TrepPDFExport;
class TrepSVGExport;
class TrepTIFFExport;
class TrepXLSExport;
class TrepXMLExport;
class TrepReport;
class TrepSQLComponents;
class TrepUserDataSet;
} // namespace sestava::rep

namespace stitkar2 {

// The program's only window: the edit menu and the print menu built from the
// report catalogue of programFolder + "sestavy", and the report engine's
// components, which print what the menu picks.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(const QString &programFolder = defaultProgramFolder(), QWidget *parent = nullptr);

private:
    void buildMenuBar();
    void createReportComponents();
    void createObjectKindComponents();
    void createLaterExportComponents();
    void createExportComponents();
    // tag is the zero-based catalogue line, kept as the action's data: the third line gets tag 2
    // and the object name tisk_sestavy_2. Needs printMenu_, so buildMenuBar must have run.
    void addPrintAction(int tag, const QString &caption);

    void FormCreate();
    void spustsestavu(const QAction *Sender);
    void upravitsestavuaExecute();
    // Does not rebuild the print menu: captions stay as read at construction, while a click uses
    // the line as it is by then.
    void upravitkonfiguraciaExecute();

    const QString programFolder_;
    QMenu *printMenu_ = nullptr;
    QAction *upravitsestavua = nullptr;
    QAction *upravitkonfiguracia = nullptr;
    // Shared by printing and designing; each loads its own template first, replacing what the
    // other left.
    sestava::rep::TrepReport *repReport1 = nullptr;
    sestava::rep::TrepDesigner *repDesigner1 = nullptr;
    sestava::rep::TrepUserDataSet *repUserDataSet1 = nullptr;
    sestava::rep::TrepSQLComponents *repSQLComponents1 = nullptr;
    sestava::rep::TrepDialogControls *repDialogControls1 = nullptr;
    sestava::rep::TrepPDFExport *repPDFExport1 = nullptr;
    sestava::rep::TrepHTMLExport *repHTMLExport1 = nullptr;
    sestava::rep::TrepXLSExport *repXLSExport1 = nullptr;
    sestava::rep::TrepTIFFExport *repTIFFExport1 = nullptr;
    sestava::rep::TrepMailExport *repMailExport1 = nullptr;
    sestava::rep::TrepXMLExport *repXMLExport1 = nullptr;
    // From here to repDotMatrixExport1 the components are created after the object kinds declared
    // further down, so member order is not creation order.
    sestava::rep::TrepDOCXExport *repDOCXExport1 = nullptr;
    sestava::rep::TrepJPEGExport *repJPEGExport1 = nullptr;
    sestava::rep::TrepBMPExport *repBMPExport1 = nullptr;
    sestava::rep::TrepGIFExport *repGIFExport1 = nullptr;
    sestava::rep::TrepSVGExport *repSVGExport1 = nullptr;
    sestava::rep::TrepCrypt *repCrypt1 = nullptr;
    sestava::rep::TrepDotMatrixExport *repDotMatrixExport1 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    sestava::rep::TrepDBDataset *repDBDataset1 = nullptr;
    sestava::rep::TrepObjectKind *repBarCodeObject1 = nullptr;
    sestava::rep::TrepObjectKind *repCheckBoxObject1 = nullptr;
    sestava::rep::TrepOLEObject *repOLEObject1 = nullptr;
    sestava::rep::TrepObjectKind *repRichObject1 = nullptr;
    sestava::rep::TrepObjectKind *repGradientObject1 = nullptr;
    sestava::rep::TrepChartObject *repChartObject1 = nullptr;
    sestava::rep::TrepObjectKind *repCrossObject1 = nullptr;
};

} // namespace stitkar2
