// FindResourceW, LoadResource, LockResource, SizeofResource and LoadStringW
// over the compiled resources each module carries.
#include "kernel/modules.h"
#include "resources/little_endian.h"
#include "resources/resource_image.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <optional>

using namespace ce;

namespace {

// Strings are kept in blocks of 16, each string its length in characters
// and then its characters; block N + 1 holds the ids 16 N to 16 N + 15.
constexpr UINT kStringsPerBlock = 16;

HRSRC HandleOf(const Resource* resource)
{
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<Resource*>(resource));
}

const Resource* ResourceOf(HRSRC resource) { return reinterpret_cast<const Resource*>(resource); }

// A string of the module's tables; an empty one is no string.
std::optional<std::u16string_view> StringOf(HINSTANCE module, UINT id)
{
    auto image = ModuleResources(module);
    const Resource* block =
        image ? image->Find(RT_STRING, MAKEINTRESOURCEW(id / kStringsPerBlock + 1)) : nullptr;
    if (!block)
        return std::nullopt;
    std::span<const BYTE> rest = block->data;
    for (UINT i = 0;; ++i) {
        if (rest.size() < sizeof(WORD))
            return std::nullopt;
        const size_t length = ReadWordLe(rest.data());
        rest = rest.subspan(sizeof(WORD));
        if (rest.size() / sizeof(WCHAR) < length)
            return std::nullopt;  // a damaged block
        if (i == id % kStringsPerBlock) {
            if (length == 0)
                return std::nullopt;
            // Records are DWORD-aligned and lengths whole words, so the text is
            // WCHAR-aligned where the module keeps it.
            return std::u16string_view(reinterpret_cast<const WCHAR*>(rest.data()), length);
        }
        rest = rest.subspan(length * sizeof(WCHAR));
    }
}

}  // namespace

CE_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    auto image = ModuleResources(module);
    return HandleOf(image ? image->Find(type, name) : nullptr);
}

CE_API HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    auto image = ModuleResources(module);
    return HandleOf(image ? image->Find(type, name, language) : nullptr);
}

CE_API HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return nullptr;
    return const_cast<BYTE*>(ResourceOf(resource)->data.data());
}

// Resource data stays where the module keeps it; locking is only a lookup.
CE_API LPVOID LockResource(HGLOBAL data) { return data; }

CE_API DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? static_cast<DWORD>(ResourceOf(resource)->data.size()) : 0;
}

CE_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax)
{
    auto text = StringOf(module, id);
    if (!text || !buffer) {
        if (buffer && bufferMax > 0)
            buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (bufferMax == 0) {
        *reinterpret_cast<const WCHAR**>(buffer) = text->data();
        return static_cast<int>(text->size());
    }
    const size_t copied = std::min(text->size(), static_cast<size_t>(std::max(bufferMax - 1, 0)));
    std::copy_n(text->data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
