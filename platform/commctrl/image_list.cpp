#include "commctrl/image_list.h"

#include "gdi/bitmap.h"
#include "gdi/bitmap_copy.h"
#include "gdi/gdi_object_table.h"
#include "gdi/pixel_format.h"
#include "kernel/slot_table.h"

#include <ce/user.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace ce {

namespace {

// Four images to a row keeps the store's bitmap near square as it grows.
constexpr int kColumns = 4;

// Tag 0x4 in the low four bits: never equal to a GDI handle (tag 0x8).
using ImageListTable = SlotTable<ImageList, 4, 0x4>;

ImageListTable& Table()
{
    static ImageListTable table;
    return table;
}

// Bitmaps are kept at the display's depth or at 32 bits: 4 and 8 bits are
// held at the display's, which shows every colour their palettes could;
// 24 at 32.
int BitsFor(UINT flags)
{
    switch (flags & 0xFE) {
    case ILC_COLOR:
    case ILC_COLORDDB:
        return kDisplayBitsPerPixel;
    case ILC_COLOR24:
    case ILC_COLOR32:
        return 32;
    default:
        return kDisplayBitsPerPixel;
    }
}

int BitmapWidth(HBITMAP bitmap)
{
    BITMAP info{};
    return GetObjectW(bitmap, sizeof info, &info) ? info.bmWidth : 0;
}

}  // namespace

SelectedMemory::SelectedMemory(HBITMAP bitmap)
{
    if (!bitmap || !(dc_ = CreateCompatibleDC(nullptr)))
        return;
    previous_ = SelectObject(dc_, bitmap);
}

void SelectedMemory::Release()
{
    if (previous_)
        SelectObject(dc_, previous_);
    if (dc_)
        DeleteDC(dc_);
    previous_ = nullptr;
    dc_ = nullptr;
}

std::shared_ptr<ImageList> ImageList::Make(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0)
        return nullptr;
    std::shared_ptr<ImageList> list(new ImageList(cx, cy, BitsFor(flags), std::max(grow, 1)));
    list->masked_ = (flags & ILC_MASK) != 0;
    if (!list->Reserve(std::max(initial, 1)))
        return nullptr;
    return list;
}

ImageList::~ImageList()
{
    if (images_)
        DeleteObject(images_);
    if (masks_)
        DeleteObject(masks_);
}

RECT ImageList::Cell(int index) const
{
    int x = (index % kColumns) * cx_, y = (index / kColumns) * cy_;
    return RECT{x, y, x + cx_, y + cy_};
}

HBITMAP ImageList::MakeStore(int capacity, int bits) const
{
    int rows = (capacity + kColumns - 1) / kColumns;
    if (cx_ > INT_MAX / kColumns || cy_ > INT_MAX / rows)
        return nullptr;
    return CreateBitmap(cx_ * kColumns, cy_ * rows, 1, static_cast<UINT>(bits), nullptr);
}

// Grows by whole steps of the growth count, keeping every image; by at least
// half again at a time, so that images added one by one copy the store a
// logarithmic number of times rather than once every few images.
bool ImageList::Reserve(int count)
{
    if (count <= capacity_)
        return true;
    auto steppedTo = [&](int64_t wanted) {
        int64_t steps = (wanted - capacity_ + grow_ - 1) / grow_;
        return capacity_ + steps * grow_;
    };
    int64_t stepped = steppedTo(std::max<int64_t>(count, int64_t{capacity_} + capacity_ / 2));
    if (stepped > INT_MAX)
        stepped = steppedTo(count);
    if (stepped > INT_MAX)
        return false;
    const int capacity = static_cast<int>(stepped);
    HBITMAP images = MakeStore(capacity, bits_);
    HBITMAP masks = masked_ ? MakeStore(capacity, 1) : nullptr;
    if (!images || (masked_ && !masks)) {
        if (images)
            DeleteObject(images);
        if (masks)
            DeleteObject(masks);
        return false;
    }
    RECT used{0, 0, cx_ * kColumns, count_ > 0 ? Cell(count_ - 1).bottom : 0};
    for (auto [from, to] : {std::pair{&images_, images}, std::pair{&masks_, masks}}) {
        if (*from) {
            CopyBitmapPixels(to, 0, 0, *from, used);
            DeleteObject(*from);
        }
        *from = to;
    }
    capacity_ = capacity;
    return true;
}

int ImageList::ImagesIn(HBITMAP bitmap) const
{
    return BitmapWidth(bitmap) / cx_;
}

void ImageList::Store(int slot, HBITMAP image, HBITMAP mask, int column)
{
    RECT to = Cell(slot);
    RECT from{column * cx_, 0, (column + 1) * cx_, cy_};
    PixelBuffer pixels = GdiGet<Bitmap>(images_)->Buffer();
    // Parts the source does not cover are black, and opaque in the mask.
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x)
            WritePixel(pixels, x, y, 0);
    CopyBitmapPixels(images_, to.left, to.top, image, from);
    if (!masks_)
        return;
    PixelBuffer maskPixels = GdiGet<Bitmap>(masks_)->Buffer();
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x)
            WritePixel(maskPixels, x, y, 0);
    if (mask) {
        CopyBitmapPixels(masks_, to.left, to.top, mask, from);
        BlackenMasked(slot);
    }
}

void ImageList::BlackenMasked(int slot)
{
    RECT cell = Cell(slot);
    PixelBuffer image = GdiGet<Bitmap>(images_)->Buffer();
    PixelBuffer mask = GdiGet<Bitmap>(masks_)->Buffer();
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (ReadPixel(mask, x, y) & 0xFFFFFF)
                WritePixel(image, x, y, 0);
}

void ImageList::MaskByColour(int slot, COLORREF key)
{
    RECT cell = Cell(slot);
    PixelBuffer image = GdiGet<Bitmap>(images_)->Buffer();
    PixelBuffer mask = GdiGet<Bitmap>(masks_)->Buffer();
    // Compared as stored, so a key that the list's depth rounds still matches.
    uint32_t stored = ColorToPixel(image.bitsPerPixel, key);
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (ReadPixel(image, x, y) == stored) {
                WritePixel(image, x, y, 0);
                WritePixel(mask, x, y, 0xFFFFFF);
            }
}

int ImageList::Add(HBITMAP image, HBITMAP mask)
{
    int added = ImagesIn(image);
    if (added <= 0 || (mask && !GdiGet<Bitmap>(mask)) || count_ > INT_MAX - added || !Reserve(count_ + added))
        return -1;
    int first = count_;
    for (int i = 0; i < added; ++i)
        Store(first + i, image, mask, i);
    count_ += added;
    return first;
}

int ImageList::AddMasked(HBITMAP image, COLORREF key)
{
    int first = Add(image, nullptr);
    if (first >= 0 && masks_)
        for (int i = first; i < count_; ++i)
            MaskByColour(i, key);
    return first;
}

bool ImageList::Replace(int index, HBITMAP image, HBITMAP mask)
{
    if (index < 0 || index >= count_ || ImagesIn(image) <= 0 || (mask && !GdiGet<Bitmap>(mask)))
        return false;
    Store(index, image, mask, 0);
    return true;
}

int ImageList::ReplaceIcon(int index, HICON icon)
{
    ICONINFO info{};
    if (index < -1 || index >= count_ || !GetIconInfo(icon, &info))
        return -1;
    DeleteObject(info.hbmColor);
    if (index == -1) {
        if (count_ == INT_MAX || !Reserve(count_ + 1)) {
            DeleteObject(info.hbmMask);
            return -1;
        }
        index = count_++;
    }
    RECT cell = Cell(index);
    {
        SelectedMemory store(images_);
        // A list without a mask shows the icon over its background colour.
        COLORREF under = masks_ ? RGB(0, 0, 0) : (background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : background);
        HBRUSH brush = CreateSolidBrush(under);
        FillRect(store.Dc(), &cell, brush);
        DeleteObject(brush);
        DrawIconEx(store.Dc(), cell.left, cell.top, icon, cx_, cy_, 0, nullptr, DI_NORMAL);
    }
    if (masks_) {
        SelectedMemory from(info.hbmMask), to(masks_);
        BITMAP size{};
        GetObjectW(info.hbmMask, sizeof size, &size);
        StretchBlt(to.Dc(), cell.left, cell.top, cx_, cy_, from.Dc(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    }
    DeleteObject(info.hbmMask);
    return index;
}

bool ImageList::Remove(int index)
{
    if (index == -1) {
        count_ = 0;
        return true;
    }
    if (index < 0 || index >= count_)
        return false;
    // Later images move down one place each, in order, so none overwrites
    // one that has still to move.
    for (int i = index + 1; i < count_; ++i) {
        RECT to = Cell(i - 1);
        CopyBitmapPixels(images_, to.left, to.top, images_, Cell(i));
        if (masks_)
            CopyBitmapPixels(masks_, to.left, to.top, masks_, Cell(i));
    }
    --count_;
    return true;
}

HBITMAP ImageList::BlendedCopy(int index, COLORREF colour, int percent) const
{
    HBITMAP copy = CreateBitmap(cx_, cy_, 1, 32, nullptr);
    if (!copy)
        return nullptr;
    CopyBitmapPixels(copy, 0, 0, images_, Cell(index));
    PixelBuffer pixels = GdiGet<Bitmap>(copy)->Buffer();
    PixelBuffer mask = GdiGet<Bitmap>(masks_)->Buffer();
    RECT cell = Cell(index);
    uint32_t with = ColorToPixel(32, colour);
    auto mix = [percent](uint32_t a, uint32_t b, int shift) {
        uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return ((x * static_cast<uint32_t>(100 - percent) + y * static_cast<uint32_t>(percent)) / 100) << shift;
    };
    // Only the image's opaque pixels take the colour; the rest stay black
    // for drawing through the mask.
    for (int y = 0; y < cy_; ++y)
        for (int x = 0; x < cx_; ++x)
            if (!(ReadPixel(mask, cell.left + x, cell.top + y) & 0xFFFFFF)) {
                uint32_t p = ReadPixel(pixels, x, y);
                WritePixel(pixels, x, y, mix(p, with, 16) | mix(p, with, 8) | mix(p, with, 0));
            }
    return copy;
}

std::shared_ptr<ImageList> LookupImageList(HIMAGELIST handle)
{
    return Table().Lookup(handle);
}

HIMAGELIST InsertImageList(std::shared_ptr<ImageList> list)
{
    return static_cast<HIMAGELIST>(Table().Insert(std::move(list)));
}

std::shared_ptr<ImageList> RemoveImageList(HIMAGELIST handle)
{
    return Table().Remove(handle);
}

}  // namespace ce
