// A 64-bit x86-64 ELF module file seen as the loader would lay it out, read
// piecewise from the file: its loadable segments and its dynamic symbols.
// Nothing in the
// file is trusted: every read is checked against the file and the segments,
// and a read that does not fit answers nothing.
#pragma once

#include <elf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ce {

class ElfImage {
public:
    // Bounds on what the file may make us read: section and symbol tables
    // beyond them mark a damaged file.
    static constexpr uint64_t kMaxSections = 4096;
    static constexpr uint64_t kMaxSegments = 256;
    static constexpr uint64_t kMaxTableBytes = 64u << 20;

    // Null when the file is not a readable 64-bit little-endian x86-64
    // executable or shared object with a dynamic symbol table.
    static std::unique_ptr<ElfImage> Open(const std::filesystem::path& file);
    ~ElfImage();
    ElfImage(const ElfImage&) = delete;
    ElfImage& operator=(const ElfImage&) = delete;

    struct Symbol {
        uint64_t address;  // with a load address of 0
        uint64_t size;     // bytes
    };
    // A defined dynamic symbol.
    std::optional<Symbol> FindSymbol(std::string_view name) const;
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
    const Elf64_Phdr* SegmentOf(uint64_t address, uint64_t size) const;

    int fd_;
    uint64_t fileSize_ = 0;
    Elf64_Ehdr header_{};
    std::vector<Elf64_Phdr> segments_;  // PT_LOAD only
    std::vector<Elf64_Shdr> sections_;
    std::vector<Elf64_Sym> symbols_;
    std::vector<char> names_;
};

}  // namespace ce
