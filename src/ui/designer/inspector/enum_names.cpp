/*
 * Turns enum keys and item kinds into the Czech captions shown to the user. An enum key is looked
 * up from the most specific source to the least: band types in their own caption function, then
 * the table under the enum's name and key, then under the key alone, and finally the key itself is
 * returned. Because of that last step a new enum value still appears in the designer before it
 * gets a caption.
 */
#include "designer/inspector/enum_names.h"

#include "designer/document/band_captions.h"

#include "model/kind_registry.h"
#include "objects/template_kinds.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace sestava::designer {

namespace {

// Keyed by "Enum::Key" where one key means different things in two enums,
// else by the key alone.
const QHash<QString, QString>& names()
{
    // Built once, on the first call, and shared from then on. Keys must be unique: of two equal
    // ones the later replaces the earlier, so a key that needs another caption in one enum takes
    // the qualified form. "Custom" serves as the general entry this way, while "Format::Custom"
    // overrides it for the enum named Format.
    static const QHash<QString, QString> table{
        {u"AcrossThenDown"_s, u"Napříč, pak dolů"_s}, {u"DownThenAcross"_s, u"Dolů, pak napříč"_s},
        // page
        {u"Custom"_s, u"Vlastní"_s}, {u"Portrait"_s, u"Na výšku"_s}, {u"Landscape"_s, u"Na šířku"_s},
        // alignment, placement
        {u"Left"_s, u"Vlevo"_s}, {u"Right"_s, u"Vpravo"_s}, {u"Center"_s, u"Na střed"_s},
        {u"Justify"_s, u"Do bloku"_s}, {u"Top"_s, u"Nahoře"_s}, {u"Bottom"_s, u"Dole"_s},
        // display formats
        {u"Format::None"_s, u"Bez formátu"_s}, {u"Number"_s, u"Číslo"_s}, {u"Currency"_s, u"Měna"_s},
        {u"Date"_s, u"Datum"_s}, {u"Time"_s, u"Čas"_s}, {u"DateTime"_s, u"Datum a čas"_s},
        {u"Boolean"_s, u"Ano/ne"_s}, {u"Format::Custom"_s, u"Vlastní vzor"_s},
        // lines, fills, shapes, pictures
        {u"Solid"_s, u"Plná"_s}, {u"Dash"_s, u"Čárkovaná"_s}, {u"Dot"_s, u"Tečkovaná"_s},
        {u"DashDot"_s, u"Čerchovaná"_s}, {u"DashDotDot"_s, u"Dvojitě čerchovaná"_s},
        {u"Double"_s, u"Dvojitá"_s}, {u"Horizontal"_s, u"Vodorovně"_s}, {u"Vertical"_s, u"Svisle"_s},
        {u"DiagonalDown"_s, u"Šikmo dolů"_s}, {u"DiagonalUp"_s, u"Šikmo nahoru"_s},
        {u"Radial"_s, u"Kruhově"_s}, {u"Rectangle"_s, u"Obdélník"_s},
        {u"RoundedRectangle"_s, u"Zaoblený obdélník"_s}, {u"Ellipse"_s, u"Elipsa"_s},
        {u"Triangle"_s, u"Trojúhelník"_s}, {u"Diamond"_s, u"Kosočtverec"_s},
        {u"Clip"_s, u"Oříznout"_s}, {u"Stretch"_s, u"Roztáhnout"_s},
        {u"KeepAspect"_s, u"Zachovat poměr stran"_s},
        // check box, dialog buttons
        {u"Check"_s, u"Fajfka"_s}, {u"Cross"_s, u"Křížek"_s}, {u"Character"_s, u"Znak"_s},
        {u"Plain"_s, u"Obyčejné"_s}, {u"Ok"_s, u"Potvrzení"_s}, {u"Cancel"_s, u"Zrušení"_s},
        // aggregates, sorting
        {u"Sum"_s, u"Součet"_s}, {u"Count"_s, u"Počet"_s}, {u"Avg"_s, u"Průměr"_s},
        {u"Min"_s, u"Nejmenší"_s}, {u"Max"_s, u"Největší"_s},
        {u"Ascending"_s, u"Vzestupně"_s}, {u"Descending"_s, u"Sestupně"_s},
        // charts
        {u"Bar"_s, u"Sloupcový"_s}, {u"HorizontalBar"_s, u"Pruhový"_s},
        {u"StackedBar"_s, u"Skládaný sloupcový"_s}, {u"Line"_s, u"Spojnicový"_s},
        {u"Area"_s, u"Plošný"_s}, {u"Pie"_s, u"Výsečový"_s}, {u"Doughnut"_s, u"Prstencový"_s},
        {u"Scatter"_s, u"Bodový"_s}, {u"Legend::None"_s, u"Bez legendy"_s},
        {u"Light"_s, u"Světlý"_s}, {u"Dark"_s, u"Tmavý"_s},
        {u"HighContrast"_s, u"Vysoký kontrast"_s},
        // error correction of 2D codes
        {u"ErrorCorrection::Auto"_s, u"Automaticky"_s}, {u"Low"_s, u"Nízká"_s},
        {u"Medium"_s, u"Střední"_s}, {u"Quartile"_s, u"Vyšší"_s}, {u"High"_s, u"Vysoká"_s},
    };
    return table;
}

} // namespace

QString kindCaption(const ReportItem& item)
{
    // Looked up by the item's meta-object, that is by its actual class. An unregistered kind gives
    // null, which is tested before its caption is read.
    const ItemKind* kind = templateKinds().find(*item.metaObject());
    return kind && !kind->caption.isEmpty() ? kind->caption : item.elementName();
}

QString czechEnumName(const QMetaEnum& meta, const char* key)
{
    // Band types are named once for the whole designer.
    const QMetaEnum bandTypes = QMetaEnum::fromType<Band::Type>();
    // Both the class and the enum name are compared, since an enum called Type in another class
    // must not receive band captions.
    if (qstrcmp(meta.scope(), bandTypes.scope()) == 0 && qstrcmp(meta.enumName(), bandTypes.enumName()) == 0) {
        // A key that Band::Type does not have leaves known false and falls through to the table
        // instead of casting a meaningless value.
        bool known = false;
        const int value = bandTypes.keyToValue(key, &known);
        if (known)
            return bandTypeCaption(Band::Type(value));
    }
    const QString plain = QString::fromLatin1(key);
    const auto& table = names();
    // The qualified entry has to be tried first, or the general one would hide it. For an enum
    // named Legend, "None" finds "Legend::None"; for an enum with neither a qualified nor a plain
    // entry, "None" stays "None".
    auto it = table.constFind(QString::fromLatin1(meta.enumName()) + u"::"_s + plain);
    if (it == table.constEnd())
        it = table.constFind(plain);
    return it == table.constEnd() ? plain : *it;
}

} // namespace sestava::designer
