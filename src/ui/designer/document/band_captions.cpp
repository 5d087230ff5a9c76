/*
 * Turns a band type into its display text with a single switch over fixed strings.
 */
#include "designer/document/band_captions.h"

using namespace Qt::StringLiterals;

namespace sestava::designer {

// The switch has no default, so a compiler that checks enum switches can point out a type added
// without a caption. A value outside the listed types falls through to the empty string, which
// callers should expect for a number cast to the enum.
QString bandTypeCaption(Band::Type type)
{
    switch (type) {
    case Band::Type::ReportTitle: return u"Titul sestavy"_s;
    case Band::Type::ReportSummary: return u"Souhrn sestavy"_s;
    case Band::Type::PageHeader: return u"Záhlaví stránky"_s;
    case Band::Type::PageFooter: return u"Zápatí stránky"_s;
    case Band::Type::ColumnHeader: return u"Záhlaví sloupce"_s;
    case Band::Type::ColumnFooter: return u"Zápatí sloupce"_s;
    case Band::Type::DataHeader: return u"Záhlaví dat"_s;
    case Band::Type::DataFooter: return u"Zápatí dat"_s;
    case Band::Type::MasterData: return u"Hlavní data"_s;
    case Band::Type::DetailData: return u"Podrobná data"_s;
    case Band::Type::SubdetailData: return u"Vnořená podrobná data"_s;
    case Band::Type::GroupHeader: return u"Záhlaví skupiny"_s;
    case Band::Type::GroupFooter: return u"Zápatí skupiny"_s;
    case Band::Type::Child: return u"Podřízený pás"_s;
    case Band::Type::Overlay: return u"Překryv"_s;
    }
    return {};
}

} // namespace sestava::designer
