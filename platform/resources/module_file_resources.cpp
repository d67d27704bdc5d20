#include "resources/module_file_resources.h"

#include "resources/elf_image.h"

namespace ce {

std::unique_ptr<ResourceImage> ReadModuleFileResources(const std::filesystem::path& file)
{
    auto image = ElfImage::Open(file);
    if (!image)
        return nullptr;
    auto symbol = image->FindSymbol(CE_MODULE_RESOURCES_SYMBOL);
    if (!symbol || symbol->size == 0 || symbol->size > ResourceImage::kMaxBytes)
        return nullptr;
    std::vector<BYTE> bytes(symbol->size);
    if (!image->Bytes(symbol->address, symbol->size, bytes.data()))
        return nullptr;
    return ResourceImage::Parse(std::move(bytes));
}

}  // namespace ce
