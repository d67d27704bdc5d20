// ExtractIconExW: the icons of a program or module file on the device. The
// table is always read from the file, never from a loaded copy: programs
// cannot be loaded as libraries, and one way of reading gives every caller
// the same answer. Nothing here is shared between calls but the decoded
// image cache, which has its own lock, so the shell's worker threads may
// call it at will.
#include "gdi/icon_from_images.h"
#include "kernel/device_paths.h"
#include "resources/icon_group.h"
#include "resources/module_file_resources.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/shell.h>
#include <ce/user.h>

using namespace ce;

namespace {

// Resource ids are 16-bit, so -N names one only for N in 1..65535.
constexpr int kLargestId = 0xFFFF;

bool ValidRequest(LPCWSTR file, int iconIndex, HICON* large, HICON* small, UINT icons)
{
    return file && icons == 1 && (large || small) && iconIndex <= 0 && iconIndex >= -kLargestId;
}

// The icon the index asks for: the first in the module's order for 0, else
// the one of that id; null with the last error set when there is none.
const Resource* IconGroup(const ResourceImage& image, int iconIndex)
{
    if (iconIndex < 0) {
        const Resource* group = image.Find(RT_GROUP_ICON, MAKEINTRESOURCEW(-iconIndex));
        if (!group)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return group;
    }
    for (const Resource& resource : image.Resources()) {
        if (resource.type.Matches(RT_GROUP_ICON))
            return &resource;
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HICON MakeIcon(const std::vector<std::span<const BYTE>>& images, int widthMetric, int heightMetric)
{
    return CreateIconFromImages(images, GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric));
}

}  // namespace

CE_API HICON ExtractIconExW(LPCWSTR file, int iconIndex, HICON* large, HICON* small, UINT icons)
{
    if (!ValidRequest(file, iconIndex, large, small, icons)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (large)
        *large = nullptr;
    if (small)
        *small = nullptr;
    auto path = ResolveDevicePath(file, true);
    if (!path)
        return nullptr;
    auto resources = ReadModuleFileResources(*path);
    if (!resources) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const Resource* group = IconGroup(*resources, iconIndex);
    if (!group)
        return nullptr;
    const auto images = IconGroupImages(*resources, *group);
    HICON big = large ? MakeIcon(images, SM_CXICON, SM_CYICON) : nullptr;
    HICON little = small ? MakeIcon(images, SM_CXSMICON, SM_CYSMICON) : nullptr;
    if ((large && !big) || (small && !little)) {
        if (big)
            DestroyIcon(big);
        if (little)
            DestroyIcon(little);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);  // no image of the icon decodes
        return nullptr;
    }
    if (large)
        *large = big;
    if (small)
        *small = little;
    return big ? big : little;
}
