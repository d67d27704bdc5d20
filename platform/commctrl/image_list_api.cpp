// The image-list functions of the common controls: handles in, calls to
// the list under its lock, and drawing through the program's context.
#include "commctrl/image_list.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace ce;

namespace {

// Runs `call` on the list behind `handle` under its lock; `failed` for a
// handle that is not a live list.
template <class Call, class Result>
Result WithList(HIMAGELIST handle, Result failed, Call call)
{
    std::shared_ptr<ImageList> list = LookupImageList(handle);
    if (!list) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failed;
    }
    std::lock_guard guard(list->lock);
    return call(*list);
}

struct DrawRequest {
    int index;
    HDC dc;
    RECT to;  // in the context's coordinates; no larger than an image
    COLORREF background, foreground;
    UINT style;
};

// The destination's colours turn a monochrome mask's black into black and
// its white into white, for the AND that cuts the image's shape.
void CutMask(HDC dc, const RECT& to, HDC mask, POINT at)
{
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, mask, at.x, at.y, SRCAND);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

BOOL DrawImage(ImageList& list, const DrawRequest& draw)
{
    const int width = draw.to.right - draw.to.left, height = draw.to.bottom - draw.to.top;
    RECT cell = list.Cell(draw.index);
    HDC target = draw.dc;
    SelectedMemory masks(list.Masks());
    if ((draw.style & ILD_MASK)) {
        if (masks.Dc())
            return BitBlt(target, draw.to.left, draw.to.top, width, height, masks.Dc(), cell.left, cell.top, SRCCOPY);
        return PatBlt(target, draw.to.left, draw.to.top, width, height, BLACKNESS);
    }
    COLORREF background = draw.background == CLR_DEFAULT ? list.background : draw.background;
    COLORREF foreground = draw.foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : draw.foreground;
    const bool throughMask = list.Masked() && !(draw.style & ILD_IMAGE);
    const int percent = (draw.style & ILD_BLEND50) ? 50 : (draw.style & ILD_BLEND25) ? 25 : 0;
    HBITMAP blended = throughMask && percent && foreground != CLR_NONE
                          ? list.BlendedCopy(draw.index, foreground, percent) : nullptr;
    SelectedMemory images(blended ? blended : list.Images());
    POINT from = blended ? POINT{0, 0} : POINT{cell.left, cell.top};
    BOOL drawn = images.Dc() != nullptr;
    if (drawn && throughMask) {
        if (!(draw.style & ILD_TRANSPARENT) && background != CLR_NONE) {
            HBRUSH brush = CreateSolidBrush(background);
            FillRect(target, &draw.to, brush);
            DeleteObject(brush);
        }
        CutMask(target, draw.to, masks.Dc(), POINT{cell.left, cell.top});
        drawn = BitBlt(target, draw.to.left, draw.to.top, width, height, images.Dc(), from.x, from.y, SRCPAINT);
    } else if (drawn) {
        drawn = BitBlt(target, draw.to.left, draw.to.top, width, height, images.Dc(), from.x, from.y, SRCCOPY);
    }
    if (blended) {
        images.Release();
        DeleteObject(blended);
    }
    return drawn;
}

BOOL Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
          COLORREF foreground, UINT style)
{
    return WithList(handle, FALSE, [&](ImageList& list) -> BOOL {
        if (index < 0 || index >= list.Count() || !dc || dx < 0 || dy < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        SIZE size = list.ImageSize();
        int width = dx == 0 ? size.cx : std::min<int>(dx, size.cx);
        int height = dy == 0 ? size.cy : std::min<int>(dy, size.cy);
        DrawRequest request{index, dc, RECT{x, y, x + width, y + height}, background, foreground, style};
        return DrawImage(list, request);
    });
}

}  // namespace

CE_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    std::shared_ptr<ImageList> list = ImageList::Make(cx, cy, flags, initial, grow);
    if (!list) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertImageList(std::move(list));
}

CE_API BOOL ImageList_Destroy(HIMAGELIST handle)
{
    if (!RemoveImageList(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

CE_API int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    return WithList(handle, -1, [&](ImageList& list) { return list.Add(image, mask); });
}

CE_API int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour)
{
    return WithList(handle, -1, [&](ImageList& list) { return list.AddMasked(image, maskColour); });
}

CE_API BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    return WithList(handle, FALSE, [&](ImageList& list) -> BOOL { return list.Replace(index, image, mask); });
}

CE_API int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    return WithList(handle, -1, [&](ImageList& list) { return list.ReplaceIcon(index, icon); });
}

CE_API BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    return WithList(handle, FALSE, [&](ImageList& list) -> BOOL { return list.Remove(index); });
}

CE_API int ImageList_GetImageCount(HIMAGELIST handle)
{
    return WithList(handle, 0, [](ImageList& list) { return list.Count(); });
}

CE_API COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    return WithList(handle, CLR_NONE, [&](ImageList& list) { return std::exchange(list.background, colour); });
}

CE_API COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    return WithList(handle, CLR_NONE, [](ImageList& list) { return list.background; });
}

CE_API BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    return WithList(handle, FALSE, [&](ImageList& list) -> BOOL {
        if (!cx || !cy)
            return FALSE;
        *cx = list.ImageSize().cx;
        *cy = list.ImageSize().cy;
        return TRUE;
    });
}

CE_API BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style)
{
    return Draw(handle, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

CE_API BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dc, int x, int y, int dx, int dy,
                             COLORREF background, COLORREF foreground, UINT style)
{
    return Draw(handle, index, dc, x, y, dx, dy, background, foreground, style);
}
