// The base of every GDI object a handle can name: device contexts, bitmaps,
// pens, brushes, fonts and icons.
#pragma once

#include <atomic>
#include <cstdint>

namespace ce {

enum class GdiKind : uint8_t {
    Dc,
    Bitmap,
    Pen,
    Brush,
    Font,
    Icon,
};

class GdiObject {
public:
    explicit GdiObject(GdiKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return kind_; }

    // Stock objects live for the whole process; deleting one does nothing.
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

    // How many device contexts have this object selected; a selected object
    // cannot be deleted.
    int SelectCount() const { return selected_.load(); }
    void Selected() { ++selected_; }
    void Deselected() { --selected_; }

private:
    GdiKind kind_;
    bool stock_ = false;
    std::atomic<int> selected_{0};
};

}  // namespace ce
