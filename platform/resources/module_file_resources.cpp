#include "resources/module_file_resources.h"

#include "resources/elf_image.h"

#include <cstddef>
#include <optional>

namespace ce {

namespace {

// Longer resource names than this mark a damaged table.
constexpr size_t kMaxNameLength = 256;

// The module is built for this machine, so its table has our layout.
constexpr uint64_t kEntrySize = sizeof(CeResourceEntry);

std::optional<std::u16string> ReadName(const ElfImage& image, uint64_t address)
{
    std::u16string name;
    for (size_t i = 0; i <= kMaxNameLength; ++i) {
        char16_t c = 0;
        if (!image.Bytes(address + i * sizeof c, sizeof c, &c))
            return std::nullopt;
        if (c == 0)
            return name;
        name.push_back(c);
    }
    return std::nullopt;
}

// Fills one entry from the file; false when any part of it does not read.
class EntryReader {
public:
    EntryReader(const ElfImage& image, std::deque<std::u16string>& names, std::deque<std::vector<unsigned char>>& data)
        : image_(image), names_(names), data_(data)
    {
    }

    bool Read(uint64_t address, CeResourceEntry& entry)
    {
        auto type = Name(address + offsetof(CeResourceEntry, type));
        auto name = Name(address + offsetof(CeResourceEntry, name));
        auto data = image_.Pointer(address + offsetof(CeResourceEntry, data));
        auto size = image_.Dword(address + offsetof(CeResourceEntry, size));
        if (!type || !name || !data || !size || *size > ModuleFileResources::kMaxEntryBytes ||
            *size > ModuleFileResources::kMaxTotalBytes - total_)
            return false;
        entry = CeResourceEntry{*type, *name, nullptr, *size};
        if (*size == 0)
            return true;
        std::vector<unsigned char>& bytes = data_.emplace_back(*size);
        total_ += *size;
        entry.data = bytes.data();
        return image_.Bytes(*data, *size, bytes.data());
    }

private:
    // An integer id as it stands, or a copy of the name the pointer gives.
    std::optional<LPCWSTR> Name(uint64_t field)
    {
        auto value = image_.Pointer(field);
        if (!value)
            return std::nullopt;
        if (IS_INTRESOURCE(*value))
            return reinterpret_cast<LPCWSTR>(*value);
        auto text = ReadName(image_, *value);
        if (!text)
            return std::nullopt;
        return names_.emplace_back(std::move(*text)).c_str();
    }

    const ElfImage& image_;
    std::deque<std::u16string>& names_;
    std::deque<std::vector<unsigned char>>& data_;
    size_t total_ = 0;
};

}  // namespace

std::unique_ptr<ModuleFileResources> ModuleFileResources::Read(const std::filesystem::path& file)
{
    auto image = ElfImage::Open(file);
    if (!image)
        return nullptr;
    auto table = image->SymbolAddress(CE_MODULE_RESOURCES_SYMBOL, sizeof(CeResourceTable));
    if (!table)
        return nullptr;
    auto count = image->Dword(*table + offsetof(CeResourceTable, count));
    auto first = image->Pointer(*table + offsetof(CeResourceTable, entries));
    if (!count || !first || *count > kMaxEntries)
        return nullptr;
    std::unique_ptr<ModuleFileResources> resources(new ModuleFileResources());
    resources->entries_.resize(*count);
    EntryReader reader(*image, resources->names_, resources->data_);
    for (DWORD i = 0; i < *count; ++i) {
        if (!reader.Read(*first + i * kEntrySize, resources->entries_[i]))
            return nullptr;
    }
    resources->table_ = CeResourceTable{*count, resources->entries_.data()};
    return resources;
}

}  // namespace ce
