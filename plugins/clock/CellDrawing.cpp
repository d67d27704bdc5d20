/*
 * GDI helpers that paint the clock module's cells: a rounded tile, a line of centred bold text,
 * and a triangular arrow that can also be rendered into an icon. Each helper creates its own
 * brushes, pens or fonts and deletes them before returning. DrawTile and DrawCentredText first
 * restore the objects they had selected into the device context. DrawCentredText leaves the text
 * colour and background mode of the context set.
 */
#include "CellDrawing.h"

#include "ShapeIcon.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kTileInset = 3;

}  // namespace

void DrawTile(HDC dc, const RECT& cell, COLORREF fill, bool selected)
{
    HBRUSH brush = CreateSolidBrush(fill);
    // A selected tile gets a 2-pixel dark frame; other tiles get a 1-pixel grey one.
    HPEN pen = CreatePen(PS_SOLID, selected ? 2 : 1, selected ? RGB(20, 20, 40) : RGB(160, 160, 170));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    RoundRect(dc, cell.left + kTileInset, cell.top + kTileInset, cell.right - kTileInset, cell.bottom - kTileInset,
              8, 8);
    // The previous objects are selected back before the pen and brush are deleted, so the objects
    // being deleted are no longer selected in the context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawCentredText(HDC dc, const RECT& box, const std::u16string& text, int height, COLORREF colour)
{
    LOGFONTW font{};
    // A negative lfHeight asks for a character height rather than a cell height.
    font.lfHeight = -height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT area = box;
    // A length of -1 means the text is null-terminated. DT_VCENTER takes effect only together with
    // DT_SINGLELINE, and DT_NOPREFIX keeps '&' as a literal character.
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(handle);
}

void DrawArrow(HDC dc, const RECT& box, bool pointsRight, COLORREF colour)
{
    // For a 32 by 32 box: height is 16 and half is 8, so the arrow starts 8 pixels down and 12
    // pixels in.
    const int height = std::min(box.bottom - box.top, box.right - box.left) / 2;
    const int half = height / 2;
    const int top = box.top + (box.bottom - box.top - height) / 2;
    const int left = box.left + (box.right - box.left - half) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    for (int row = 0; row < height; ++row) {
        // With half 8, row lengths run 0, 1, …, 8 and back down to 1, which forms the point at the
        // middle row.
        const int length = half - std::abs(row - half);
        // Right-pointing rows grow from the left edge; left-pointing rows end at left + half.
        const RECT bar = pointsRight ? RECT{left, top + row, left + length, top + row + 1}
                                     : RECT{left + half - length, top + row, left + half, top + row + 1};
        FillRect(dc, &bar, brush);
    }
    DeleteObject(brush);
}

HICON CreateArrowIcon(bool pointsRight, COLORREF colour)
{
    if (pointsRight)
        return CreateShapeIcon([](HDC dc, const RECT& box, COLORREF c) { DrawArrow(dc, box, true, c); }, colour);
    return CreateShapeIcon([](HDC dc, const RECT& box, COLORREF c) { DrawArrow(dc, box, false, c); }, colour);
}
