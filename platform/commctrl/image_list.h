// An image list: images of one size kept in one bitmap (and, with ILC_MASK,
// their masks in a monochrome bitmap of the same shape), four to a row.
// The list owns copies of every pixel it is handed, so a program may delete
// or keep drawing into its bitmaps afterwards.
#pragma once

#include <ce/commctrl.h>

#include <memory>
#include <mutex>

namespace ce {

class ImageList {
public:
    // Null for sizes that are not positive or bitmaps that cannot be made.
    static std::shared_ptr<ImageList> Make(int cx, int cy, UINT flags, int initial, int grow);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int Count() const { return count_; }
    SIZE ImageSize() const { return SIZE{cx_, cy_}; }
    bool Masked() const { return masked_; }
    COLORREF background = CLR_NONE;

    // Each answers the first new index, or -1; a bitmap holds as many images
    // as its width has whole image widths.
    int Add(HBITMAP image, HBITMAP mask);
    int AddMasked(HBITMAP image, COLORREF key);
    bool Replace(int index, HBITMAP image, HBITMAP mask);
    int ReplaceIcon(int index, HICON icon);
    // -1 removes every image.
    bool Remove(int index);

    // Where image `index` lies in the list's bitmaps.
    RECT Cell(int index) const;
    HBITMAP Images() const { return images_; }
    HBITMAP Masks() const { return masks_; }
    // A 32-bit copy of a masked list's image `index` with its opaque pixels
    // mixed `percent` of the way to `colour`, for drawing selected or
    // focused; the caller deletes it.
    HBITMAP BlendedCopy(int index, COLORREF colour, int percent) const;

    // Serialises a program's threads on one list.
    std::mutex lock;

private:
    ImageList(int cx, int cy, int bits, int grow) : cx_(cx), cy_(cy), bits_(bits), grow_(grow) {}

    bool Reserve(int count);
    HBITMAP MakeStore(int capacity, int bits) const;
    // Image `slot` from the source bitmaps' image `column`; a null mask in a
    // masked list makes the image opaque.
    void Store(int slot, HBITMAP image, HBITMAP mask, int column);
    // Pixels of `key` become transparent: set in the mask, black in the image.
    void MaskByColour(int slot, COLORREF key);
    // Pixels under the mask's white parts become black, so that drawing
    // through the mask (AND, then OR) shows only the image's own pixels.
    void BlackenMasked(int slot);
    int ImagesIn(HBITMAP bitmap) const;

    int cx_, cy_, bits_, grow_;
    bool masked_ = false;
    int count_ = 0, capacity_ = 0;
    HBITMAP images_ = nullptr, masks_ = nullptr;
};

// A memory context with one bitmap selected (null bitmap: no context),
// taken apart in order.
class SelectedMemory {
public:
    explicit SelectedMemory(HBITMAP bitmap);
    ~SelectedMemory() { Release(); }
    SelectedMemory(const SelectedMemory&) = delete;
    SelectedMemory& operator=(const SelectedMemory&) = delete;
    HDC Dc() const { return previous_ ? dc_ : nullptr; }
    // Deselects the bitmap, so that it can be deleted.
    void Release();

private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The process's image-list handles: generation-checked, so a destroyed
// list's handle never reaches a later one.
HIMAGELIST InsertImageList(std::shared_ptr<ImageList> list);
// The live list behind a handle, or null.
std::shared_ptr<ImageList> LookupImageList(HIMAGELIST handle);
std::shared_ptr<ImageList> RemoveImageList(HIMAGELIST handle);

}  // namespace ce
