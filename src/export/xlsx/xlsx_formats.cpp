/*
 * Turns a cell style and a number format into a libxlsxwriter format, with one format shared by
 * all cells that look the same. format() first removes the fill if backgrounds are off, then looks
 * the style up by its key, and only for a new look creates a format, sets its properties and
 * remembers it. The formats belong to the workbook, which frees them when it closes, so the
 * returned pointers must not be freed or used after that.
 */
#include "export/xlsx/xlsx_formats.h"

#include "export/grid/cell_text.h"

#include <xlsxwriter.h>


namespace sestava::exporting {

namespace {

// Drops the alpha byte: 0xff336699 becomes 0x336699.
lxw_color_t rgbOf(QRgb color)
{
    return lxw_color_t(color & 0xffffff);
}

// The spreadsheet's border styles are named by weight; widths in mm.
std::uint8_t borderStyle(const page::Stroke& stroke)
{
    // The limits belong to the heavier side: a solid line of 0.3 mm is thin, 0.4 mm medium and 0.9
    // mm thick. A double line has one weight whatever its width.
    const double w = stroke.width;
    switch (stroke.style) {
    case page::LineStyle::Double:
        return LXW_BORDER_DOUBLE;
    case page::LineStyle::Dot:
        return w < 0.4 ? LXW_BORDER_HAIR : LXW_BORDER_DOTTED;
    case page::LineStyle::Dash:
        return w < 0.4 ? LXW_BORDER_DASHED : LXW_BORDER_MEDIUM_DASHED;
    case page::LineStyle::DashDot:
        return w < 0.4 ? LXW_BORDER_DASH_DOT : LXW_BORDER_MEDIUM_DASH_DOT;
    case page::LineStyle::DashDotDot:
        return w < 0.4 ? LXW_BORDER_DASH_DOT_DOT : LXW_BORDER_MEDIUM_DASH_DOT_DOT;
    case page::LineStyle::Solid:
        break;
    }
    return w < 0.4 ? LXW_BORDER_THIN : w < 0.9 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
}

} // namespace

lxw_format* XlsxFormats::format(const CellStyle& given, const QString& numberFormat)
{
    CellStyle style = given;
    // Cleared before the key is made, so cells that differ only in their fill share one format.
    if (!m_background)
        style.fill = 0;
    // Whatever the code below reads from the style must be reflected in this key; otherwise two
    // different looks would get the same format.
    const QByteArray key = cellLookKey(style, numberFormat);
    if (lxw_format* known = m_formats.value(key))
        return known;

    lxw_format* f = workbook_add_format(m_workbook);
    if (!style.font.family.isEmpty())
        format_set_font_name(f, style.font.family.toUtf8().constData());
    if (style.font.sizePt > 0)
        format_set_font_size(f, style.font.sizePt);
    if (style.font.bold)
        format_set_bold(f);
    if (style.font.italic)
        format_set_italic(f);
    if (style.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (style.strikeOut)
        format_set_font_strikeout(f);
    // Zero is black, the default text colour, so black text needs no setting.
    if (rgbOf(style.color) != 0)
        format_set_font_color(f, rgbOf(style.color));
    // Alpha only decides whether there is a fill: any value above zero gives the full colour, and
    // the fill cleared above gives none.
    if (qAlpha(style.fill) > 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgbOf(style.fill));
    }
    // Horizontal and vertical alignment go through the same function, which tells them apart by
    // the constant.
    format_set_align(f, style.hAlign == CellHAlign::Centre  ? LXW_ALIGN_CENTER
                        : style.hAlign == CellHAlign::Right ? LXW_ALIGN_RIGHT
                                                            : LXW_ALIGN_LEFT);
    format_set_align(f, style.vAlign == CellVAlign::Centre   ? LXW_ALIGN_VERTICAL_CENTER
                        : style.vAlign == CellVAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                             : LXW_ALIGN_VERTICAL_TOP);
    if (style.wrap)
        format_set_text_wrap(f);
    // A sheet turns text by 90 degrees either way; upside down it cannot.
    if (style.rotation == 90)
        format_set_rotation(f, 90);
    else if (style.rotation == 270)
        format_set_rotation(f, -90);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());

    using SetBorder = void (*)(lxw_format*, uint8_t);
    using SetColour = void (*)(lxw_format*, lxw_color_t);
    // Both tables follow the order of style.borders: left, top, right, bottom. Index 2 must mean
    // the right edge in all three.
    const SetBorder setBorder[4] = {format_set_left, format_set_top, format_set_right, format_set_bottom};
    const SetColour setColour[4] = {format_set_left_color, format_set_top_color, format_set_right_color,
                                    format_set_bottom_color};
    for (int side = 0; side < 4; ++side) {
        const page::Stroke& b = style.borders[std::size_t(side)];
        if (!b.visible())
            continue;
        setBorder[side](f, borderStyle(b));
        if (rgbOf(b.color) != 0)
            setColour[side](f, rgbOf(b.color));
    }
    m_formats.insert(key, f);
    return f;
}

} // namespace sestava::exporting
