// PNG files as 32-bit bitmaps with premultiplied alpha, through libpng.
#pragma once

#include "gdi/bitmap.h"

#include <filesystem>
#include <memory>

namespace ce {

// Null for data that is not a readable PNG image.
std::shared_ptr<Bitmap> DecodePng(const void* data, size_t size);
// A device file's image; null with the last error set: the device file
// system's for a file it will not open, ERROR_BAD_FORMAT for one that is no
// PNG image.
std::shared_ptr<Bitmap> DecodePngFile(const std::filesystem::path& file);

}  // namespace ce
