#include "gdi/png_image.h"
#include "kernel/device_paths.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <png.h>

namespace ce {

namespace {

constexpr unsigned kMaxSide = 8192;  // pixels
// A PNG file of the largest image, barely compressed, stays well below this.
constexpr size_t kMaxFileBytes = 256u << 20;

// Pixels in memory order B, G, R, A, premultiplied as AlphaBlend expects.
void Premultiply(const PixelBuffer& buffer)
{
    for (int y = 0; y < buffer.height; ++y) {
        auto* row = static_cast<uint8_t*>(buffer.bits) + static_cast<ptrdiff_t>(y) * buffer.pitch;
        for (int x = 0; x < buffer.width; ++x) {
            uint8_t* p = row + x * 4;
            unsigned a = p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255);
        }
    }
}

}  // namespace

std::shared_ptr<Bitmap> DecodePng(const void* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return nullptr;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;
    auto bitmap = std::make_shared<Bitmap>(static_cast<int>(image.width), static_cast<int>(image.height), 32, true);
    if (!bitmap->Valid()) {
        png_image_free(&image);
        return nullptr;
    }
    const PixelBuffer& buffer = bitmap->Buffer();
    if (!png_image_finish_read(&image, nullptr, buffer.bits, buffer.pitch, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    Premultiply(buffer);
    bitmap->SetHasAlpha(true);
    return bitmap;
}

std::shared_ptr<Bitmap> DecodePngFile(const std::filesystem::path& file)
{
    const auto bytes = ReadDeviceFile(file, kMaxFileBytes);
    if (!bytes)
        return nullptr;
    auto bitmap = DecodePng(bytes->data(), bytes->size());
    if (!bitmap)
        SetLastError(ERROR_BAD_FORMAT);
    return bitmap;
}

}  // namespace ce
