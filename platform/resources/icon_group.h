// Icons as a resource script's ICON statement stores them: an RT_GROUP_ICON
// directory naming one RT_ICON resource per image, each image as the .ico
// file held it (a PNG file, or a DIB with its mask).
#pragma once

#include "resources/resource_image.h"

#include <span>
#include <vector>

namespace ce {

// The images the group names, in its order; entries that name no icon of
// the image, or a directory cut short, give no image.
std::vector<std::span<const BYTE>> IconGroupImages(const ResourceImage& image, const Resource& group);

}  // namespace ce
