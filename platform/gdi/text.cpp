// Fonts and text: CreateFontIndirectW, DrawTextW, ExtTextOutW and measuring.
#include "gdi/font.h"
#include "gdi/gdi_object_table.h"
#include "gdi/paint.h"
#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"
#include "gdi/text_layout.h"
#include "gdi/text_painter.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>

using namespace ce;

namespace {

std::u16string_view TextOf(LPCWSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
}

TextStyle StyleOf(const DeviceContext& dc)
{
    TextStyle style;
    style.colour = dc.textColour;
    style.antiAliased = dc.CurrentFont().AntiAliased();
    style.opaque = dc.bkMode == OPAQUE;
    style.background = dc.bkColour;
    return style;
}

// Placement is worked out in 64 bits: the rectangle may span the whole int
// range, whose width does not fit in an int.
int64_t Width(const RECT& rect) { return int64_t{rect.right} - rect.left; }
int64_t Height(const RECT& rect) { return int64_t{rect.bottom} - rect.top; }

// The first line's top for the vertical flags, which act on a single line only.
int64_t FirstLineTop(const RECT& rect, int64_t textHeight, UINT format)
{
    if (!(format & DT_SINGLELINE))
        return rect.top;
    if (format & DT_VCENTER)
        return rect.top + (Height(rect) - textHeight) / 2;
    if (format & DT_BOTTOM)
        return rect.bottom - textHeight;
    return rect.top;
}

int64_t LineLeft(const RECT& rect, int width, UINT format)
{
    if (format & DT_CENTER)
        return rect.left + (Width(rect) - width) / 2;
    if (format & DT_RIGHT)
        return int64_t{rect.right} - width;
    return rect.left;
}

void DrawLines(DeviceContext& dc, const std::vector<TextLine>& lines, const RECT& rect, int64_t top, UINT format)
{
    Canvas canvas = dc.Open();
    FontFace& face = dc.CurrentFont().Face();
    POINT o = canvas.Origin();
    RECT clip = (format & DT_NOCLIP) ? canvas.Clip() : RectOffset(rect, o.x, o.y);
    TextStyle style = StyleOf(dc);
    int64_t y = top;
    for (const TextLine& line : lines) {
        style.underline = line.underline;
        DrawRun(canvas, face, LineLeft(rect, line.width, format) + o.x, y + o.y, line.text, clip, style);
        y += face.Height();
    }
}

}  // namespace

CE_API HFONT CreateFontIndirectW(const LOGFONTW* logical)
{
    if (!logical) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto font = Font::Create(*logical);
    if (!font)
        return nullptr;
    return static_cast<HFONT>(GdiObjectTable::Instance().Insert(std::move(font)));
}

CE_API int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    auto dc = GetDc(handle);
    if (!dc || !rect || !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FontFace& face = dc->CurrentFont().Face();
    std::vector<TextLine> lines = LayoutText(face, TextOf(text, count), SaturateInt(Width(*rect)), format);
    const int height = SaturateInt(static_cast<int64_t>(lines.size()) * face.Height());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = SaturateInt(int64_t{rect->left} + widest);
        rect->bottom = SaturateInt(int64_t{rect->top} + height);
        return height;
    }
    const int64_t top = FirstLineTop(*rect, height, format);
    DrawLines(*dc, lines, *rect, top, format);
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return SaturateInt(top - rect->top + height);
    return height;
}

CE_API BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const int* dx)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Canvas canvas = dc->Open();
    POINT o = canvas.Origin();
    RECT clip = canvas.Clip();
    if (rect && (options & ETO_OPAQUE))
        canvas.Fill(RectOffset(*rect, o.x, o.y), ColorToPixel(canvas.Bpp(), dc->bkColour));
    if (rect && (options & ETO_CLIPPED))
        clip = RectIntersect(clip, RectOffset(*rect, o.x, o.y));
    if (text && count > 0) {
        TextStyle style = StyleOf(*dc);
        style.opaque = style.opaque && !(rect && (options & ETO_OPAQUE));
        DrawRun(canvas, dc->CurrentFont().Face(), int64_t{x} + o.x, int64_t{y} + o.y, TextOf(text, static_cast<int>(count)), clip, style,
                dx);
    }
    return TRUE;
}

CE_API BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size)
{
    auto dc = GetDc(handle);
    if (!dc || !size || count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontFace& face = dc->CurrentFont().Face();
    size->cx = MeasureRun(face, TextOf(text, count));
    size->cy = face.Height();
    return TRUE;
}

CE_API BOOL GetTextMetricsW(HDC handle, LPTEXTMETRICW metrics)
{
    auto dc = GetDc(handle);
    if (!dc || !metrics)
        return FALSE;
    FontFace& face = dc->CurrentFont().Face();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = face.Height();
    metrics->tmAscent = face.Ascent();
    metrics->tmDescent = face.Descent();
    metrics->tmInternalLeading = face.Height() - face.EmPixels();
    metrics->tmAveCharWidth = face.Advance(U'x');
    metrics->tmMaxCharWidth = face.Advance(U'W');
    metrics->tmWeight = dc->CurrentFont().Logical().lfWeight ? dc->CurrentFont().Logical().lfWeight : FW_NORMAL;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFFFC;
    metrics->tmDefaultChar = u'?';
    metrics->tmBreakChar = u' ';
    metrics->tmCharSet = dc->CurrentFont().Logical().lfCharSet;
    return TRUE;
}
