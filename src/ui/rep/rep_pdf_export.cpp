#include "rep/rep_pdf_export.h"

#include "export/pdf/pdf_writer.h"
#include "output/output_file.h"
#include "rep/export_progress.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace sestava::rep {
namespace {

const QString outlineKey = u"PDFExport/Outline"_s;
const QString authorKey = u"PDFExport/Author"_s;
const QString subjectKey = u"PDFExport/Subject"_s;
const QString qualityKey = u"PDFExport/Quality"_s;

} // namespace

TrepPDFExport::TrepPDFExport(QObject* owner) : TrepExportFilter(owner) {}

QString TrepPDFExport::formatId() const { return u"pdf"_s; }
QString TrepPDFExport::caption() const { return u"PDF soubor"_s; }
QString TrepPDFExport::fileSuffix() const { return u"pdf"_s; }
QString TrepPDFExport::fileFilter() const { return u"Soubory PDF (*.pdf)"_s; }

void TrepPDFExport::loadOptions(QSettings& settings)
{
    Outline = settings.value(outlineKey, Outline).toBool();
    Author = settings.value(authorKey, Author).toString();
    Subject = settings.value(subjectKey, Subject).toString();
    Quality = std::clamp(settings.value(qualityKey, Quality).toInt(), 1, 100);
}

bool TrepPDFExport::editOptions(QWidget* parent, QSettings& settings)
{
    loadOptions(settings);
    QDialog dialog(parent);
    dialog.setWindowTitle(u"Export do PDF"_s);
    auto* form = new QFormLayout(&dialog);
    auto* outline = new QCheckBox(u"Přidat osnovu (záložky)"_s, &dialog);
    outline->setChecked(Outline);
    auto* author = new QLineEdit(Author, &dialog);
    auto* subject = new QLineEdit(Subject, &dialog);
    auto* quality = new QSpinBox(&dialog);
    quality->setRange(1, 100);
    quality->setSuffix(u" %"_s);
    quality->setValue(Quality);
    form->addRow(outline);
    form->addRow(u"&Autor:"_s, author);
    form->addRow(u"&Předmět:"_s, subject);
    form->addRow(u"&Kvalita obrázků JPEG:"_s, quality);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    Outline = outline->isChecked();
    Author = author->text();
    Subject = subject->text();
    Quality = quality->value();
    settings.setValue(outlineKey, Outline);
    settings.setValue(authorKey, Author);
    settings.setValue(subjectKey, Subject);
    settings.setValue(qualityKey, Quality);
    return true;
}

PdfOptions TrepPDFExport::options(const page::PreparedReport& report) const
{
    PdfOptions o;
    o.title = report.info().title;
    o.author = Author;
    o.subject = Subject;
    o.outline = Outline;
    o.background = Background;
    o.htmlTags = HTMLTags;
    o.printOptimized = PrintOptimized;
    o.jpegQuality = Quality;
    o.hideToolbar = HideToolbar;
    o.hideMenubar = HideMenubar;
    o.hideWindowUI = HideWindowUI;
    o.fitWindow = FitWindow;
    o.centerWindow = CenterWindow;
    o.printScaling = PrintScaling;
    o.permissions = ProtectionFlags;
    return o;
}

bool TrepPDFExport::exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                                 QWidget* progressParent)
{
    output::OutputFile file(path);
    if (!file.open(readFiles, error))
        return false;
    ExportProgress progress(ShowProgress ? progressParent : nullptr, u"Export do PDF"_s);
    if (!writePdf(report, file.device(), options(report), error, progress.callback())) {
        if (!file.writeError().isEmpty())
            *error = file.writeError();
        return false; // the output drops the unfinished file: no half-written PDF is left
    }
    return file.commit(error);
}

} // namespace sestava::rep
