#include "ShapeIcon.h"

#include <ce/ce.h>

// The mask is white where the icon is clear; the shape is painted black
// into it and in its colour into the picture.
HICON CreateShapeIcon(ShapePainter paint, COLORREF colour)
{
    const int size = GetSystemMetrics(SM_CXICON);
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const RECT all = {0, 0, size, size};
    HGDIOBJ old = SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (paint) {
        paint(dc, all, RGB(0, 0, 0));
        SelectObject(dc, picture);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        paint(dc, all, colour);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, picture};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(picture);
    return icon;
}
