#include "resources/elf_image.h"
#include "kernel/device_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// [offset, offset + size) lies within [0, limit), without overflow.
bool Fits(uint64_t offset, uint64_t size, uint64_t limit)
{
    return offset <= limit && size <= limit - offset;
}

bool HeaderIsOurs(const Elf64_Ehdr& h)
{
    return std::memcmp(h.e_ident, ELFMAG, SELFMAG) == 0 && h.e_ident[EI_CLASS] == ELFCLASS64 &&
           h.e_ident[EI_DATA] == ELFDATA2LSB && h.e_machine == EM_X86_64 &&
           (h.e_type == ET_DYN || h.e_type == ET_EXEC) && h.e_phentsize == sizeof(Elf64_Phdr) &&
           h.e_shentsize == sizeof(Elf64_Shdr) && h.e_phnum <= ElfImage::kMaxSegments &&
           h.e_shnum <= ElfImage::kMaxSections;
}

}  // namespace

std::unique_ptr<ElfImage> ElfImage::Open(const std::filesystem::path& file)
{
    const int fd = OpenDeviceFile(file);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<ElfImage> image(new ElfImage(fd));
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return nullptr;
    image->fileSize_ = static_cast<uint64_t>(st.st_size);
    if (!image->ReadHeaders() || !image->ReadDynamicSymbols())
        return nullptr;
    return image;
}

ElfImage::~ElfImage() { close(fd_); }

bool ElfImage::ReadFile(uint64_t offset, uint64_t size, void* out) const
{
    if (!Fits(offset, size, fileSize_))
        return false;
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t got = pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (got <= 0)
            return false;  // the file shrank under us, or cannot be read
        bytes += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<uint64_t>(got);
    }
    return true;
}

template <typename T>
bool ElfImage::ReadTable(uint64_t offset, uint64_t size, std::vector<T>& out) const
{
    if (size % sizeof(T) != 0 || size > kMaxTableBytes || !Fits(offset, size, fileSize_))
        return false;
    out.resize(size / sizeof(T));
    return ReadFile(offset, size, out.data());
}

bool ElfImage::ReadHeaders()
{
    if (!ReadFile(0, sizeof header_, &header_) || !HeaderIsOurs(header_))
        return false;
    std::vector<Elf64_Phdr> programs;
    if (!ReadTable(header_.e_phoff, uint64_t{header_.e_phnum} * sizeof(Elf64_Phdr), programs) ||
        !ReadTable(header_.e_shoff, uint64_t{header_.e_shnum} * sizeof(Elf64_Shdr), sections_))
        return false;
    for (const Elf64_Phdr& p : programs) {
        if (p.p_type != PT_LOAD)
            continue;
        if (p.p_filesz > p.p_memsz || !Fits(p.p_offset, p.p_filesz, fileSize_) ||
            !Fits(p.p_vaddr, p.p_memsz, UINT64_MAX))
            return false;
        segments_.push_back(p);
    }
    return !segments_.empty();
}

bool ElfImage::ReadDynamicSymbols()
{
    auto dynsym = std::find_if(sections_.begin(), sections_.end(),
                               [](const Elf64_Shdr& s) { return s.sh_type == SHT_DYNSYM; });
    if (dynsym == sections_.end() || dynsym->sh_link >= sections_.size())
        return false;
    const Elf64_Shdr& strings = sections_[dynsym->sh_link];
    if (strings.sh_type != SHT_STRTAB || dynsym->sh_entsize != sizeof(Elf64_Sym))
        return false;
    return ReadTable(dynsym->sh_offset, dynsym->sh_size, symbols_) &&
           ReadTable(strings.sh_offset, strings.sh_size, names_);
}

std::optional<ElfImage::Symbol> ElfImage::FindSymbol(std::string_view name) const
{
    for (const Elf64_Sym& symbol : symbols_) {
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= names_.size())
            continue;
        const char* text = names_.data() + symbol.st_name;
        const size_t room = names_.size() - symbol.st_name;
        if (strnlen(text, room) == name.size() && std::memcmp(text, name.data(), name.size()) == 0)
            return Symbol{symbol.st_value, symbol.st_size};
    }
    return std::nullopt;
}

const Elf64_Phdr* ElfImage::SegmentOf(uint64_t address, uint64_t size) const
{
    for (const Elf64_Phdr& p : segments_) {
        if (address >= p.p_vaddr && Fits(address - p.p_vaddr, size, p.p_memsz))
            return &p;
    }
    return nullptr;
}

bool ElfImage::Bytes(uint64_t address, uint64_t size, void* out) const
{
    const Elf64_Phdr* segment = SegmentOf(address, size);
    if (!segment)
        return false;
    const uint64_t start = address - segment->p_vaddr;
    const uint64_t inFile = start < segment->p_filesz ? std::min(size, segment->p_filesz - start) : 0;
    std::memset(static_cast<char*>(out) + inFile, 0, size - inFile);
    return ReadFile(segment->p_offset + start, inFile, out);
}

}  // namespace ce
