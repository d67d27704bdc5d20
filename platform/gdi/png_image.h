// PNG files as 32-bit bitmaps with premultiplied alpha, through libpng.
#pragma once

#include "gdi/bitmap.h"

#include <filesystem>
#include <memory>

namespace ce {

// Null for data that is not a readable PNG image.
std::shared_ptr<Bitmap> DecodePng(const void* data, size_t size);
std::shared_ptr<Bitmap> DecodePngFile(const std::filesystem::path& file);

}  // namespace ce
