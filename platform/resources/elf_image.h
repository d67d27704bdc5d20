// A 64-bit x86-64 ELF module file seen as the loader would lay it out, read
// piecewise from the file: its loadable segments, its dynamic symbols and
// the values its relocations give to pointers in its data. Nothing in the
// file is trusted: every read is checked against the file and the segments,
// and a read that does not fit answers nothing.
#pragma once

#include <elf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ce {

class ElfImage {
public:
    // Bounds on what the file may make us read: section tables, symbol and
    // relocation tables beyond them mark a damaged file.
    static constexpr uint64_t kMaxSections = 4096;
    static constexpr uint64_t kMaxSegments = 256;
    static constexpr uint64_t kMaxTableBytes = 64u << 20;

    // Null when the file is not a readable 64-bit little-endian x86-64
    // executable or shared object with a dynamic symbol table.
    static std::unique_ptr<ElfImage> Open(const std::filesystem::path& file);
    ~ElfImage();
    ElfImage(const ElfImage&) = delete;
    ElfImage& operator=(const ElfImage&) = delete;

    // The address of a defined dynamic symbol of at least minSize bytes.
    std::optional<uint64_t> SymbolAddress(std::string_view name, uint64_t minSize) const;
    // The pointer stored at an address once the module is relocated (with
    // a load address of 0): a relocation's value, else the stored value.
    std::optional<uint64_t> Pointer(uint64_t address) const;
    std::optional<uint32_t> Dword(uint64_t address) const;
    // size bytes at an address of a loadable segment; the part a segment
    // has in memory but not in the file reads as zeros, as loaded.
    bool Bytes(uint64_t address, uint64_t size, void* out) const;

private:
    explicit ElfImage(int fd) : fd_(fd) {}

    bool ReadFile(uint64_t offset, uint64_t size, void* out) const;
    template <typename T>
    bool ReadTable(uint64_t offset, uint64_t size, std::vector<T>& out) const;
    bool ReadHeaders();
    bool ReadDynamicSymbols();
    bool ReadRelocations();
    void AddRelocations(const std::vector<Elf64_Rela>& relocations, bool dynamicSymbols);
    const Elf64_Phdr* SegmentOf(uint64_t address, uint64_t size) const;

    int fd_;
    uint64_t fileSize_ = 0;
    Elf64_Ehdr header_{};
    std::vector<Elf64_Phdr> segments_;  // PT_LOAD only
    std::vector<Elf64_Shdr> sections_;
    size_t dynsymIndex_ = 0;
    std::vector<Elf64_Sym> symbols_;
    std::vector<char> names_;
    std::vector<std::pair<uint64_t, uint64_t>> relocated_;  // address, value; sorted
};

}  // namespace ce
