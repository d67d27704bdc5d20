#include "resources/resource_image.h"

#include "resources/little_endian.h"

#include <ce/crt.h>

#include <cstring>
#include <optional>

namespace ce {

namespace {

// DataSize and HeaderSize, then after the type and name (DWORD-aligned)
// DataVersion, MemoryFlags, LanguageId, Version and Characteristics.
constexpr size_t kSizesBytes = 8;
constexpr size_t kTrailerBytes = 16;
constexpr size_t kLanguageOffset = 6;  // within the trailer
// An id that is an ordinal starts with this word.
constexpr WORD kOrdinalMark = 0xFFFF;

size_t AlignDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Reads within one record's header, never beyond it.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const BYTE> header) : header_(header), at_(kSizesBytes) {}

    std::optional<ResourceId> Id()
    {
        if (!Fits(2))
            return std::nullopt;
        ResourceId id;
        if (ReadWordLe(&header_[at_]) == kOrdinalMark) {
            if (!Fits(4))
                return std::nullopt;
            id.ordinal = ReadWordLe(&header_[at_ + 2]);
            at_ += 4;
            return id;
        }
        for (;; at_ += 2) {
            if (!Fits(2))
                return std::nullopt;  // a name without its terminator
            const WORD c = ReadWordLe(&header_[at_]);
            if (c == 0)
                break;
            id.text.push_back(static_cast<char16_t>(c));
        }
        at_ += 2;
        return id;
    }

    std::optional<WORD> Language()
    {
        at_ = AlignDword(at_);
        if (!Fits(kTrailerBytes))
            return std::nullopt;
        return ReadWordLe(&header_[at_ + kLanguageOffset]);
    }

private:
    bool Fits(size_t bytes) const { return at_ <= header_.size() && bytes <= header_.size() - at_; }

    std::span<const BYTE> header_;
    size_t at_;
};

// The ordinal a "#123" name stands for.
std::optional<WORD> OrdinalOfName(LPCWSTR name)
{
    if (name[0] != u'#' || name[1] == 0)
        return std::nullopt;
    unsigned value = 0;
    for (LPCWSTR c = name + 1; *c; ++c) {
        if (*c < u'0' || *c > u'9' || (value = value * 10 + (*c - u'0')) > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<WORD>(value);
}

bool IsMarker(const Resource& r)
{
    return r.type.text.empty() && r.type.ordinal == 0 && r.name.text.empty() && r.name.ordinal == 0 &&
           r.data.empty();
}

}  // namespace

bool ResourceId::Matches(LPCWSTR id) const
{
    if (!id)
        return false;
    if (IS_INTRESOURCE(id))
        return text.empty() && ordinal == LOWORD(id);
    if (auto number = OrdinalOfName(id))
        return text.empty() && ordinal == *number;
    return !text.empty() && _wcsicmp(text.c_str(), id) == 0;
}

std::unique_ptr<ResourceImage> ResourceImage::Parse(std::span<const BYTE> bytes)
{
    std::unique_ptr<ResourceImage> image(new ResourceImage());
    if (!image->Read(bytes))
        return nullptr;
    return image;
}

std::unique_ptr<ResourceImage> ResourceImage::Parse(std::vector<BYTE> bytes)
{
    std::unique_ptr<ResourceImage> image(new ResourceImage());
    image->owned_ = std::move(bytes);
    if (!image->Read(image->owned_))
        return nullptr;
    return image;
}

// A 32-bit image begins with an empty record, which tells it from the
// older 16-bit format; empty records carry nothing and are passed over.
bool ResourceImage::Read(std::span<const BYTE> bytes)
{
    if (bytes.size() > kMaxBytes)
        return false;
    for (size_t at = 0; at < bytes.size(); at = AlignDword(at)) {
        if (bytes.size() - at < kSizesBytes)
            return false;
        const DWORD dataSize = ReadDwordLe(&bytes[at]);
        const DWORD headerSize = ReadDwordLe(&bytes[at + 4]);
        const size_t room = bytes.size() - at;
        if (headerSize < kSizesBytes || headerSize > room || dataSize > room - headerSize)
            return false;
        HeaderReader header(bytes.subspan(at, headerSize));
        auto type = header.Id();
        auto name = type ? header.Id() : std::nullopt;
        auto language = name ? header.Language() : std::nullopt;
        if (!language)
            return false;
        Resource resource{std::move(*type), std::move(*name), *language, bytes.subspan(at + headerSize, dataSize)};
        if (at == 0 && !IsMarker(resource))
            return false;
        if (!IsMarker(resource)) {
            if (resources_.size() == kMaxResources)
                return false;
            resources_.push_back(std::move(resource));
        }
        at += size_t{headerSize} + dataSize;
    }
    return !bytes.empty();
}

const Resource* ResourceImage::Find(LPCWSTR type, LPCWSTR name) const
{
    const Resource* primary = nullptr;
    const Resource* neutral = nullptr;
    const Resource* first = nullptr;
    for (const Resource& r : resources_) {
        if (!r.type.Matches(type) || !r.name.Matches(name))
            continue;
        if (r.language == kUserLanguage)
            return &r;
        if (!primary && PRIMARYLANGID(r.language) == PRIMARYLANGID(kUserLanguage))
            primary = &r;
        if (!neutral && PRIMARYLANGID(r.language) == LANG_NEUTRAL)
            neutral = &r;
        if (!first)
            first = &r;
    }
    return primary ? primary : neutral ? neutral : first;
}

const Resource* ResourceImage::Find(LPCWSTR type, LPCWSTR name, WORD language) const
{
    for (const Resource& r : resources_) {
        if (r.type.Matches(type) && r.name.Matches(name) && r.language == language)
            return &r;
    }
    return nullptr;
}

}  // namespace ce
