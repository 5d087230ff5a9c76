/*
 * Binds each export component to its format by the identifier it gives the base class. Only the
 * dot matrix export adds behaviour: unless it saves to a file, it asks for a printer as its
 * destination.
 */
#include "rep/rep_document_exports.h"

#include "rep/export_options_dialog.h"

#include <QMessageBox>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace sestava::rep {

TrepHTMLExport::TrepHTMLExport(QObject* owner) : TrepExportFilter(owner, u"html"_s) {}
TrepXLSExport::TrepXLSExport(QObject* owner) : TrepExportFilter(owner, u"xlsx"_s) {}
TrepXMLExport::TrepXMLExport(QObject* owner) : TrepExportFilter(owner, u"xml"_s) {}
TrepDOCXExport::TrepDOCXExport(QObject* owner) : TrepExportFilter(owner, u"docx"_s) {}
TrepSVGExport::TrepSVGExport(QObject* owner) : TrepExportFilter(owner, u"svg"_s) {}
TrepDotMatrixExport::TrepDotMatrixExport(QObject* owner) : TrepExportFilter(owner, u"txt"_s) {}

bool TrepDotMatrixExport::chooseDestination(QWidget* parent, QSettings& settings)
{
    if (SaveToFile)
        return true;
    const QString title = u"Tisk – %1"_s.arg(caption());
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty()) {
        QMessageBox::warning(parent, title,
                             u"Není k dispozici žádná tiskárna. Přidejte tiskárnu v nastavení systému, "
                             "nebo text uložte do souboru (nastavení SaveToFile)."_s);
        return false;
    }
    // The stored options must be loaded first, as the printer used last is read from them.
    loadOptions(settings);
    const QString last = options().value(u"Printer"_s).toString();
    // Having choices, this option appears in the options dialog as a combo box of printer names.
    exporting::ExportOption printer{u"Printer"_s, u"Tiskárna"_s, QString(), printers};
    // The last printer is preselected only while it is still available; otherwise the first in the
    // list is.
    exporting::ExportOptions chosen{{u"Printer"_s, printers.contains(last) ? last : printers.front()}};
    if (!editExportOptions(parent, title, {printer}, chosen))
        return false;
    // Reached only after confirmation, so cancelling leaves the stored printer as it was.
    setOptions(chosen);
    saveOptions(settings);
    return true;
}

} // namespace sestava::rep
