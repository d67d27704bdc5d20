// A module's compiled resources in the standard compiled-resource format
// (what windres writes from a resource script): a sequence of records, each
// a header (data size, header size, type and name as an ordinal or a UTF-16
// string, data version, memory flags, language, version, characteristics)
// and its data, each record DWORD-aligned. The bytes are outside input
// (a module's file may be damaged), so every size and offset is checked and
// an image that does not read whole is refused.
#pragma once

#include <ce/resources.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ce {

// A resource type or name: an ordinal, or a string (then ordinal is 0).
struct ResourceId {
    WORD ordinal = 0;
    std::u16string text;

    // Integer ids match by value, names case-insensitively, "#123" as the
    // ordinal 123; never an ordinal with a name.
    bool Matches(LPCWSTR id) const;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::span<const BYTE> data;
};

class ResourceImage {
public:
    // Bounds on what an image may make us keep.
    static constexpr size_t kMaxResources = 1u << 16;
    static constexpr size_t kMaxBytes = 32u << 20;
    // The device's user interface language, which FindResourceW prefers.
    static constexpr WORD kUserLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);

    // An image over bytes that outlive it (a loaded module's array); null
    // when the bytes are not a whole compiled-resource image.
    static std::unique_ptr<ResourceImage> Parse(std::span<const BYTE> bytes);
    // An image that keeps its bytes (read from a module's file).
    static std::unique_ptr<ResourceImage> Parse(std::vector<BYTE> bytes);

    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // In the image's order.
    const std::vector<Resource>& Resources() const { return resources_; }
    // The resource of that type and name in the user's language, else one
    // of the same primary language, else the neutral one, else the first.
    const Resource* Find(LPCWSTR type, LPCWSTR name) const;
    // The resource of exactly that language.
    const Resource* Find(LPCWSTR type, LPCWSTR name, WORD language) const;

private:
    ResourceImage() = default;
    bool Read(std::span<const BYTE> bytes);

    std::vector<BYTE> owned_;
    std::vector<Resource> resources_;
};

}  // namespace ce
