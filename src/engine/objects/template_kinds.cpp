/*
 * Builds the one registry of what a template may contain: data items, pages and bands, printed
 * objects and dialog controls. Each entry pairs a class, given as the template argument, with a
 * Czech label and an icon name. The list is made on the first call and the same registry is
 * returned on later ones, so callers share it and see the same kinds. The classes are named here
 * directly, which is why their headers are included above.
 */
#include "objects/template_kinds.h"

#include "model/band.h"
#include "model/data_items.h"
#include "model/dialog_controls.h"
#include "model/report.h"
#include "model/report_page.h"
#include "model/style.h"
#include "objects/barcode_object.h"
#include "objects/chart_object.h"
#include "objects/checkbox_object.h"
#include "objects/gradient_object.h"
#include "objects/crosstab_object.h"
#include "objects/document_object.h"
#include "objects/line_object.h"
#include "objects/picture_object.h"
#include "objects/richtext_object.h"
#include "objects/shape_object.h"
#include "objects/subreport_object.h"
#include "objects/text_object.h"

using namespace Qt::StringLiterals;

namespace sestava {

// The registry is a local static: C++ initialises it once, when control first reaches it, even if
// several threads call at the same time. It therefore does not depend on the order in which static
// objects of other source files are set up. Icon names may repeat, as insert-text does for
// TextObject and DialogLabel, so they do not identify a kind.
KindRegistry& templateKinds()
{
    // A new kind is one line here; the reader, writer, validator and
    // toolbox take it from this list.
    static KindRegistry registry({
        itemKind<Variable>(u"Proměnná"_s, u"sestava-variable"_s),
        itemKind<Style>(u"Styl"_s, u"format-text-bold"_s),
        itemKind<DataDictionary>(u"Data šablony"_s, u"sestava-data"_s),
        itemKind<Connection>(u"Připojení k databázi"_s, u"network-server-database"_s),
        itemKind<SqlQueryDataSet>(u"Dotaz SQL"_s, u"sestava-query"_s),
        itemKind<SqlTableDataSet>(u"Tabulka databáze"_s, u"sestava-table"_s),
        itemKind<CsvDataSet>(u"Soubor CSV"_s, u"text-csv"_s),
        itemKind<JsonDataSet>(u"Soubor JSON"_s, u"application-json"_s),
        itemKind<HostDataSet>(u"Data programu"_s, u"sestava-host-data"_s),
        itemKind<QueryParameter>(u"Parametr dotazu"_s, u"sestava-parameter"_s),
        itemKind<Relation>(u"Vazba mezi sadami"_s, u"sestava-relation"_s),
        itemKind<ReportPage>(u"Stránka"_s, u"document-new"_s),
        itemKind<Band>(u"Pás"_s, u"sestava-band"_s),
        itemKind<TextObject>(u"Text"_s, u"insert-text"_s),
        itemKind<PictureObject>(u"Obrázek"_s, u"insert-image"_s),
        itemKind<LineObject>(u"Čára"_s, u"draw-line"_s),
        itemKind<ShapeObject>(u"Obrazec"_s, u"draw-rectangle"_s),
        itemKind<BarcodeObject>(u"Čárový kód"_s, u"view-barcode"_s),
        itemKind<CheckBoxObject>(u"Zaškrtávací pole"_s, u"checkbox"_s),
        itemKind<DocumentObject>(u"Vložený dokument"_s, u"x-office-document"_s),
        itemKind<RichTextObject>(u"Formátovaný text"_s, u"format-text-richtext"_s),
        itemKind<GradientObject>(u"Přechod barev"_s, u"color-gradient"_s),
        itemKind<ChartObject>(u"Graf"_s, u"office-chart-bar"_s),
        itemKind<CrossTabObject>(u"Křížová tabulka"_s, u"sestava-crosstab"_s),
        itemKind<SubreportObject>(u"Podsestava"_s, u"sestava-subreport"_s),
        itemKind<DialogPage>(u"Dialogová stránka"_s, u"sestava-dialog"_s),
        itemKind<DialogLabel>(u"Popisek"_s, u"insert-text"_s),
        itemKind<DialogEdit>(u"Textové pole"_s, u"sestava-edit"_s),
        itemKind<DialogMemo>(u"Víceřádkový text"_s, u"sestava-memo"_s),
        itemKind<DialogCheckBox>(u"Zaškrtávací políčko"_s, u"sestava-check-button"_s),
        itemKind<DialogRadioButton>(u"Přepínač"_s, u"sestava-radio-button"_s),
        itemKind<DialogComboBox>(u"Rozbalovací seznam"_s, u"sestava-combo-box"_s),
        itemKind<DialogListBox>(u"Seznam"_s, u"sestava-list-box"_s),
        itemKind<DialogDateEdit>(u"Datum"_s, u"sestava-date-edit"_s),
        itemKind<DialogNumberEdit>(u"Číslo"_s, u"sestava-number-edit"_s),
        itemKind<DialogGroupBox>(u"Skupina"_s, u"sestava-group-box"_s),
        itemKind<DialogButton>(u"Tlačítko"_s, u"sestava-button"_s),
    });
    // The reference stays valid until static objects are destroyed at exit; it is not const, so a
    // change made through it reaches every caller.
    return registry;
}

} // namespace sestava
