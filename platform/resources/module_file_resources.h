// The compiled resources of a module read from its file, without loading or
// running it: device programs are position-independent executables, which
// the dynamic loader refuses to open as libraries. The file is outside
// input, so every offset and size in it is checked and the work is bounded;
// a file that is not a module of this machine, or is damaged in any way, has
// no resources.
#pragma once

#include "resources/resource_image.h"

#include <filesystem>
#include <memory>

namespace ce {

// Null when the file has no resource image that reads whole.
std::unique_ptr<ResourceImage> ReadModuleFileResources(const std::filesystem::path& file);

}  // namespace ce
