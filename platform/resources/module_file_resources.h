// The resource table of a module read from its file, without loading or
// running it: device programs are position-independent executables, which
// the dynamic loader refuses to open as libraries. The file is outside
// input, so every offset, size and count in it is checked, and the work is
// bounded; a file that is not a module of this machine, or is damaged in
// any way, has no resources.
#pragma once

#include <ce/resources.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ce {

class ModuleFileResources {
public:
    // At most this many entries and these many bytes of resource data; a
    // table beyond them is taken as damaged.
    static constexpr DWORD kMaxEntries = 4096;
    static constexpr DWORD kMaxEntryBytes = 8u << 20;
    static constexpr size_t kMaxTotalBytes = 32u << 20;

    // The table of the module file; null when the file has none that reads
    // whole.
    static std::unique_ptr<ModuleFileResources> Read(const std::filesystem::path& file);

    ModuleFileResources(const ModuleFileResources&) = delete;
    ModuleFileResources& operator=(const ModuleFileResources&) = delete;

    // The entries in the module's order, as the module itself sees them:
    // integer ids as they stand, names and data pointing into this object.
    const CeResourceTable& Table() const { return table_; }

private:
    ModuleFileResources() = default;

    CeResourceTable table_{};
    std::vector<CeResourceEntry> entries_;
    std::deque<std::u16string> names_;
    std::deque<std::vector<unsigned char>> data_;
};

}  // namespace ce
