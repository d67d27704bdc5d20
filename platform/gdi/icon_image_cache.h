// The decoded images of icon resources. Programs load the same icon again
// and again (a list draws it once per row) and decoding the PNG costs far
// more than the drawing, so each resource image is decoded once. Icon
// pictures are never written, so one decoded image serves every icon made
// from it.
#pragma once

#include "gdi/bitmap.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ce {

class IconImageCache {
public:
    static IconImageCache& Instance();

    // The image of an icon resource (a PNG file or an icon DIB); null when
    // it does not decode. An entry is
    // recognised by its bytes, not only by their address: a module loaded
    // where an unloaded one lay may hold other images there.
    std::shared_ptr<Bitmap> Decoded(const void* data, size_t size);

    // The width a PNG file or icon DIB declares in its header, without
    // decoding it; 0 when the data is neither.
    static int DeclaredWidth(const void* data, size_t size);

private:
    struct Entry {
        const void* data;
        std::vector<uint8_t> bytes;
        std::shared_ptr<Bitmap> image;
    };
    // Enough for every icon of a few programs; the oldest entry makes room.
    static constexpr size_t kCapacity = 64;

    std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace ce
