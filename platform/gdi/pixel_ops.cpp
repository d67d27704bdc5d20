#include "gdi/pixel_ops.h"

#include "gdi/blend565.h"
#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace ce {

namespace {

// A buffer of whole 32-bit rows, as pixman needs: the buffer itself when its
// rows are aligned, else a copy that is written back when done.
class AlignedBuffer {
public:
    AlignedBuffer(const PixelBuffer& buffer, bool writeBack) : original_(buffer), writeBack_(writeBack)
    {
        view_ = buffer;
        if (buffer.pitch % 4 == 0 && reinterpret_cast<uintptr_t>(buffer.bits) % 4 == 0)
            return;
        int bytes = buffer.width * buffer.bitsPerPixel / 8;
        view_.pitch = (bytes + 3) & ~3;
        copy_.resize(static_cast<size_t>(view_.pitch) * buffer.height / 4 + 1);
        view_.bits = copy_.data();
        for (int y = 0; y < buffer.height; ++y)
            std::memcpy(PixelAddress(view_, 0, y), PixelAddress(buffer, 0, y), static_cast<size_t>(bytes));
    }
    ~AlignedBuffer()
    {
        if (!writeBack_ || copy_.empty())
            return;
        int bytes = original_.width * original_.bitsPerPixel / 8;
        for (int y = 0; y < original_.height; ++y)
            std::memcpy(PixelAddress(original_, 0, y), PixelAddress(view_, 0, y), static_cast<size_t>(bytes));
    }
    const PixelBuffer& View() const { return view_; }

private:
    PixelBuffer original_;
    PixelBuffer view_;
    bool writeBack_;
    std::vector<uint32_t> copy_;
};

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

Image MakeImage(const PixelBuffer& buffer, bool alpha)
{
    pixman_format_code_t format = buffer.bitsPerPixel == 16 ? PIXMAN_r5g6b5 : (alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8);
    return Image(pixman_image_create_bits(format, buffer.width, buffer.height, static_cast<uint32_t*>(buffer.bits),
                                          buffer.pitch));
}

// A 16.16 fixed-point value, held to pixman's range: a rectangle spanning
// much of the int range has no exact transform there, only a defined one.
pixman_fixed_t Fixed(__int128 value)
{
    constexpr __int128 kMin = std::numeric_limits<pixman_fixed_t>::min(), kMax = std::numeric_limits<pixman_fixed_t>::max();
    return static_cast<pixman_fixed_t>(std::clamp(value, kMin, kMax));
}

pixman_fixed_t Ratio(int64_t numerator, int64_t denominator) { return Fixed((__int128{numerator} << 16) / denominator); }

// Maps destination pixels onto the source rectangle; the caller composites
// with source coordinates equal to destination coordinates.
void SetScale(pixman_image_t* src, const RECT& dstRect, const RECT& srcRect)
{
    int64_t dw = int64_t{dstRect.right} - dstRect.left, dh = int64_t{dstRect.bottom} - dstRect.top;
    int64_t sw = int64_t{srcRect.right} - srcRect.left, sh = int64_t{srcRect.bottom} - srcRect.top;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = Ratio(sw, dw);
    t.matrix[1][1] = Ratio(sh, dh);
    t.matrix[0][2] = Fixed((__int128{srcRect.left} << 16) - (__int128{dstRect.left} * sw << 16) / dw);
    t.matrix[1][2] = Fixed((__int128{srcRect.top} << 16) - (__int128{dstRect.top} * sh << 16) / dh);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
}

bool Overlap(const PixelBuffer& a, const PixelBuffer& b) { return a.bits == b.bits; }

// For 1:1 copies: narrows dstRect to the clip and srcRect to the source
// buffer, keeping the two in step. False when nothing is left.
bool ClipOneToOne(const PixelBuffer& src, RECT& dstRect, const RECT& dstClip, RECT& srcRect)
{
    RECT dst = RectIntersect(dstRect, dstClip);
    RECT srcBounds{0, 0, src.width, src.height};
    RECT srcInDst = RectOffset(RectIntersect(srcRect, srcBounds), dstRect.left - srcRect.left, dstRect.top - srcRect.top);
    dst = RectIntersect(dst, srcInDst);
    if (RectEmpty(dst))
        return false;
    srcRect = RectOffset(dst, srcRect.left - dstRect.left, srcRect.top - dstRect.top);
    dstRect = dst;
    return true;
}

bool SameSize(const RECT& a, const RECT& b)
{
    return int64_t{a.right} - a.left == int64_t{b.right} - b.left && int64_t{a.bottom} - a.top == int64_t{b.bottom} - b.top;
}

}  // namespace

namespace {

bool BlendRows565(const PixelBuffer& dst, const RECT& target, const PixelBuffer& src, const RECT& from,
                  uint8_t alpha)
{
    if (dst.bitsPerPixel != 16 || src.bitsPerPixel != 16)
        return false;
    const Blend565 blend(alpha);
    for (int y = target.top; y < target.bottom; ++y)
        blend.Row(reinterpret_cast<uint16_t*>(PixelAddress(dst, target.left, y)),
                    reinterpret_cast<const uint16_t*>(PixelAddress(src, from.left, from.top + (y - target.top))),
                  target.right - target.left);
    return true;
}

// A 1:1 copy between two 565 buffers is each row's bytes: a small copy (an
// image list's cell, a control's face) spares pixman's setup of two images.
bool CopyRows565(const PixelBuffer& dst, const RECT& target, const PixelBuffer& src, const RECT& from)
{
    if (dst.bitsPerPixel != 16 || src.bitsPerPixel != 16)
        return false;
    const auto bytes = static_cast<size_t>(target.right - target.left) * sizeof(uint16_t);
    for (int y = target.top; y < target.bottom; ++y)
        std::memcpy(PixelAddress(dst, target.left, y), PixelAddress(src, from.left, from.top + (y - target.top)),
                    bytes);
    return true;
}

// An icon's premultiplied pixels drawn 1:1 onto a 565 buffer: spares
// pixman's setup of two images for every icon of a list or an item strip.
bool OverPremultipliedRows(const PixelBuffer& dst, const RECT& target, const PixelBuffer& src, const RECT& from)
{
    if (dst.bitsPerPixel != 16 || src.bitsPerPixel != 32)
        return false;
    for (int y = target.top; y < target.bottom; ++y)
        OverPremultipliedRow(reinterpret_cast<uint16_t*>(PixelAddress(dst, target.left, y)),
                             reinterpret_cast<const uint32_t*>(PixelAddress(src, from.left, from.top + (y - target.top))),
                             target.right - target.left);
    return true;
}

}  // namespace

RECT CompositePixels(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer& src,
                     const RECT& srcRect, Composite mode, uint8_t alpha)
{
    RECT clip = RectIntersect(dstClip, RECT{0, 0, dst.width, dst.height});
    if (!dst.bits || !src.bits || RectEmpty(dstRect) || RectEmpty(srcRect) || RectEmpty(clip))
        return RECT{};
    if (mode == Composite::Blend && alpha == 0)
        return RECT{};
    const bool copy = mode == Composite::Copy;
    if ((copy || mode == Composite::Blend) && SameSize(dstRect, srcRect) && dst.bits != src.bits) {
        RECT target = dstRect, from = srcRect;
        if (!ClipOneToOne(src, target, clip, from))
            return RECT{};
        if (copy ? CopyRows565(dst, target, src, from) : BlendRows565(dst, target, src, from, alpha))
            return target;
    }
    if (mode == Composite::BlendPremultiplied && alpha == 255 && SameSize(dstRect, srcRect) && dst.bits != src.bits) {
        RECT target = dstRect, from = srcRect;
        if (!ClipOneToOne(src, target, clip, from))
            return RECT{};
        if (OverPremultipliedRows(dst, target, src, from))
            return target;
    }
    // A copy within one buffer goes through a private copy of the source.
    std::vector<uint8_t> privateCopy;
    PixelBuffer source = src;
    if (Overlap(dst, src)) {
        privateCopy.resize(static_cast<size_t>(src.pitch) * src.height);
        std::memcpy(privateCopy.data(), src.bits, privateCopy.size());
        source.bits = privateCopy.data();
    }
    AlignedBuffer dstView(dst, true), srcView(source, false);
    Image dstImage = MakeImage(dstView.View(), false);
    Image srcImage = MakeImage(srcView.View(), mode == Composite::BlendPremultiplied);
    if (!dstImage || !srcImage)
        return RECT{};
    pixman_op_t op = mode == Composite::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    Image mask;
    if (mode != Composite::Copy && alpha != 255) {
        pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
        mask.reset(pixman_image_create_solid_fill(&colour));
    }
    RECT target = dstRect, from = srcRect;
    if (SameSize(dstRect, srcRect)) {
        if (!ClipOneToOne(source, target, clip, from))
            return RECT{};
        pixman_image_composite32(op, srcImage.get(), mask.get(), dstImage.get(), from.left, from.top, 0, 0,
                                 target.left, target.top, target.right - target.left, target.bottom - target.top);
        return target;
    }
    target = RectIntersect(dstRect, clip);
    if (RectEmpty(target))
        return RECT{};
    SetScale(srcImage.get(), dstRect, srcRect);
    pixman_image_composite32(op, srcImage.get(), mask.get(), dstImage.get(), target.left, target.top, 0, 0,
                             target.left, target.top, target.right - target.left, target.bottom - target.top);
    return target;
}

namespace {

template <class Pixel>
__attribute__((optimize("O3"))) void KeyedRows(const PixelBuffer& dst, const RECT& target, const PixelBuffer& src, const RECT& from,
               const RECT& dstRect, const RECT& srcRect, uint32_t key)
{
    int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
    int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    bool oneToOne = dw == sw && dh == sh;
    auto k = static_cast<Pixel>(key);
    for (int y = target.top; y < target.bottom; ++y) {
        int sy = oneToOne ? from.top + (y - target.top) : srcRect.top + (y - dstRect.top) * sh / dh;
        auto* out = reinterpret_cast<Pixel*>(PixelAddress(dst, 0, y));
        const auto* in = reinterpret_cast<const Pixel*>(PixelAddress(src, 0, sy));
        if (oneToOne) {
            // A select rather than a branch, so the row vectorises.
            const Pixel* row = in + from.left - target.left;
            for (int x = target.left; x < target.right; ++x)
                out[x] = row[x] != k ? row[x] : out[x];
            continue;
        }
        for (int x = target.left; x < target.right; ++x) {
            Pixel p = in[srcRect.left + (x - dstRect.left) * sw / dw];
            out[x] = p != k ? p : out[x];
        }
    }
}

}  // namespace

RECT KeyedCopy(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer& src,
               const RECT& srcRect, uint32_t key)
{
    RECT clip = RectIntersect(dstClip, RECT{0, 0, dst.width, dst.height});
    if (!dst.bits || !src.bits || RectEmpty(dstRect) || RectEmpty(srcRect) || dst.bitsPerPixel != src.bitsPerPixel)
        return RECT{};
    RECT target = dstRect, from = srcRect;
    if (SameSize(dstRect, srcRect)) {
        if (!ClipOneToOne(src, target, clip, from))
            return RECT{};
    } else {
        // Stretched: the source rectangle must lie inside the source.
        if (RectIntersect(srcRect, RECT{0, 0, src.width, src.height}).right != srcRect.right ||
            srcRect.left < 0 || srcRect.top < 0 || srcRect.bottom > src.height)
            return RECT{};
        target = RectIntersect(dstRect, clip);
        if (RectEmpty(target))
            return RECT{};
    }
    if (dst.bitsPerPixel == 16)
        KeyedRows<uint16_t>(dst, target, src, from, dstRect, srcRect, key);
    else
        KeyedRows<uint32_t>(dst, target, src, from, dstRect, srcRect, key);
    return target;
}

namespace {

// The result bit of a raster operation for source, pattern and destination
// bits: the operation index is the truth table, indexed by P S D.
uint32_t Apply(uint8_t index, uint32_t s, uint32_t p, uint32_t d)
{
    uint32_t result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!((index >> bit) & 1))
            continue;
        uint32_t pm = (bit & 4) ? p : ~p, sm = (bit & 2) ? s : ~s, dm = (bit & 1) ? d : ~d;
        result |= pm & sm & dm;
    }
    return result;
}

// The operations that draw through masks (SRCAND, SRCPAINT, SRCINVERT),
// row by row on 16- and 32-bit pixels; the truth table costs eight steps a
// pixel, which an image list's masked drawing pays twice per pixel.
template <class Pixel, class Op>
__attribute__((optimize("O3"))) void SourceRows(const PixelBuffer& dst, const RECT& target, const PixelBuffer& staged,
                                                uint32_t mask, Op op)
{
    const int width = target.right - target.left;
    for (int y = target.top; y < target.bottom; ++y) {
        auto* out = reinterpret_cast<Pixel*>(PixelAddress(dst, target.left, y));
        const auto* in = reinterpret_cast<const Pixel*>(PixelAddress(staged, 0, y - target.top));
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<Pixel>(op(in[x], out[x]) & mask);
    }
}

template <class Pixel>
bool SourceOp(const PixelBuffer& dst, const RECT& target, const PixelBuffer& staged, uint8_t index, uint32_t mask)
{
    switch (index) {
    case 0x88:  // SRCAND
        SourceRows<Pixel>(dst, target, staged, mask, [](uint32_t s, uint32_t d) { return s & d; });
        return true;
    case 0xEE:  // SRCPAINT
        SourceRows<Pixel>(dst, target, staged, mask, [](uint32_t s, uint32_t d) { return s | d; });
        return true;
    case 0x66:  // SRCINVERT
        SourceRows<Pixel>(dst, target, staged, mask, [](uint32_t s, uint32_t d) { return s ^ d; });
        return true;
    default:
        return false;
    }
}

bool FastRasterOp(const PixelBuffer& dst, const RECT& target, const PixelBuffer* staged, uint8_t index, uint32_t mask)
{
    if (!staged)
        return false;
    if (dst.bitsPerPixel == 16)
        return SourceOp<uint16_t>(dst, target, *staged, index, mask);
    if (dst.bitsPerPixel == 32)
        return SourceOp<uint32_t>(dst, target, *staged, index, mask);
    return false;
}

}  // namespace

RECT RasterOp(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer* src,
              const RECT& srcRect, uint32_t pattern, uint32_t rop)
{
    RECT clip = RectIntersect(dstClip, RECT{0, 0, dst.width, dst.height});
    RECT target = RectIntersect(dstRect, clip);
    if (!dst.bits || RectEmpty(target))
        return RECT{};
    // The source, converted to the destination's format and scale first;
    // only the part that lands inside the clip is staged.
    std::vector<uint32_t> converted;
    PixelBuffer staged{};
    if (src) {
        int w = target.right - target.left, h = target.bottom - target.top;
        staged = PixelBuffer{nullptr, w, h, ((w * dst.bitsPerPixel / 8) + 3) & ~3, dst.bitsPerPixel};
        converted.assign(static_cast<size_t>(staged.pitch) * h / 4 + 1, 0);
        staged.bits = converted.data();
        RECT all{0, 0, w, h};
        if (RectEmpty(CompositePixels(staged, RectOffset(dstRect, -target.left, -target.top), all, *src, srcRect,
                                      Composite::Copy, 255)))
            return RECT{};
    }
    auto index = static_cast<uint8_t>((rop >> 16) & 0xFF);
    uint32_t mask = dst.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFu;
    if (FastRasterOp(dst, target, src ? &staged : nullptr, index, mask))
        return target;
    for (int y = target.top; y < target.bottom; ++y) {
        for (int x = target.left; x < target.right; ++x) {
            uint32_t s = src ? ReadPixel(staged, x - target.left, y - target.top) : 0;
            uint32_t d = ReadPixel(dst, x, y);
            WritePixel(dst, x, y, Apply(index, s, pattern, d) & mask);
        }
    }
    return target;
}

}  // namespace ce
