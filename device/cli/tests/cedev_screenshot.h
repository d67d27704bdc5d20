// The screen of a running device as `cedev screenshot` writes it, read back
// from its PNG for tests that look at pixels.
#pragma once

#include "cedev_runner.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cedev::test {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // 0xRRGGBB
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
};

inline Image ReadPng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image result;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
        result.width = static_cast<int>(image.width);
        result.height = static_cast<int>(image.height);
    }
    return result;
}

// RGB 565 as the screenshot widens it, 0xRRGGBB.
inline uint32_t Rgb(uint16_t pixel)
{
    const unsigned r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// Takes a screenshot into `file` and reads it; an empty image when either fails.
inline Image Screenshot(const std::filesystem::path& file)
{
    if (Cedev({"screenshot", file.string()}).status != 0)
        return {};
    return ReadPng(ReadAll(file));
}

}  // namespace cedev::test
