// Modules: shared objects on the device file system, loaded once each with a
// reference count, as the platform's loader keeps its DLLs.
#include "kernel/modules.h"
#include "kernel/device_paths.h"
#include "kernel/handle_table.h"
#include "kernel/trace.h"
#include "resources/resource_image.h"

#include <ce/cedev.h>
#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace ce {

namespace {

typedef BOOL(WINAPI* DllEntry)(HINSTANCE instance, DWORD reason, LPVOID reserved);

class Module final : public KernelObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Module;

    Module(void* native, fs::path linuxPath, std::u16string devicePath)
        : KernelObject(kKind), native_(native), linuxPath_(std::move(linuxPath)), devicePath_(std::move(devicePath))
    {
    }
    ~Module() override { dlclose(native_); }

    void* Native() const { return native_; }
    const fs::path& LinuxPath() const { return linuxPath_; }
    // The program module reads its path afresh: it is whatever the process
    // was started as.
    std::u16string DevicePath() const { return IsProgram() ? ProgramDevicePath() : devicePath_; }
    bool IsProgram() const { return linuxPath_.empty(); }

    // Under the loader lock.
    HMODULE handle = nullptr;
    int references = 1;
    // Read once, on first use.
    std::once_flag resourcesRead;
    std::shared_ptr<const ResourceImage> resources;

private:
    void* native_;
    fs::path linuxPath_;
    std::u16string devicePath_;
};

// A device path with its case folded, as the loader looks names up.
std::u16string FoldedName(std::u16string_view name)
{
    std::u16string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

// The loader lock is recursive because a module's DllMain may load or free
// other modules, as it may on the platform.
struct Loader {
    std::recursive_mutex lock;
    // In load order, which GetModuleHandleW's search follows.
    std::vector<std::shared_ptr<Module>> loaded;
    // The same modules by their file, and by their folded device path (the
    // same device path on several devices names several modules), so that a
    // load does not compare its names with every module of the process.
    std::unordered_map<std::string, Module*> byFile;
    std::unordered_multimap<std::u16string, Module*> byDevicePath;
    std::shared_ptr<Module> program;

    void Add(const std::shared_ptr<Module>& module)
    {
        loaded.push_back(module);
        byFile.emplace(module->LinuxPath().native(), module.get());
        byDevicePath.emplace(FoldedName(module->DevicePath()), module.get());
    }
    void Remove(const std::shared_ptr<Module>& module)
    {
        loaded.erase(std::find(loaded.begin(), loaded.end(), module));
        byFile.erase(module->LinuxPath().native());
        auto [first, last] = byDevicePath.equal_range(FoldedName(module->DevicePath()));
        byDevicePath.erase(std::find_if(first, last, [&](const auto& entry) { return entry.second == module.get(); }));
    }
};

Loader& TheLoader()
{
    // Never destroyed: the platform unloads no module when a process ends,
    // and exit handlers (a library's own, or the leak checker's) may still
    // read a module's data after our static objects are gone.
    static Loader& loader = *new Loader;
    return loader;
}

// As on the platform, a name whose last part has no extension means a ".dll";
// a trailing '.' says the name really has none.
std::u16string WithDefaultExtension(std::u16string_view name)
{
    std::u16string result(name);
    if (!result.empty() && result.back() == u'.')
        result.pop_back();
    else if (DeviceNameOf(result).find(u'.') == std::u16string_view::npos)
        result += u".dll";
    return result;
}

bool HasSeparator(std::u16string_view name)
{
    return std::find_if(name.begin(), name.end(), IsDeviceSeparator) != name.end();
}

// A module's file: its Linux path, and its device path with the names as
// they are on disk.
struct ModuleFile {
    fs::path linuxPath;
    std::u16string devicePath;
};

// A path names its file only; a bare name is looked for in the program's
// folder, then in "\windows". Folders are passed over.
std::optional<ModuleFile> FindModuleFile(std::u16string_view fileName)
{
    std::u16string name = WithDefaultExtension(fileName);
    std::vector<std::u16string> candidates;
    if (HasSeparator(name)) {
        candidates.push_back(name);
    } else {
        std::u16string program = ProgramDevicePath();
        if (!program.empty())
            candidates.push_back(std::u16string(DeviceFolderOf(program)) + name);
        candidates.push_back(u"\\windows\\" + name);
    }
    auto root = CanonicalDeviceRoot();
    for (const auto& candidate : candidates) {
        auto path = ResolveDevicePath(candidate, true);
        std::error_code error;
        if (path && root && fs::is_regular_file(*path, error))
            return ModuleFile{*path, DevicePathBelow(*root, *path)};
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return std::nullopt;
}

bool HasElfMagic(int fd)
{
    char magic[4] = {};
    return pread(fd, magic, sizeof magic, 0) == sizeof magic && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// The platform's answer for a shared object the dynamic linker refused: a
// missing dependency is a missing module, a missing import a missing
// procedure, anything else a file that is no module.
DWORD ErrorOfDlopen(const char* reason)
{
    std::string text = reason ? reason : "";
    if (text.find("cannot open shared object file") != std::string::npos)
        return ERROR_MOD_NOT_FOUND;
    if (text.find("undefined symbol") != std::string::npos)
        return ERROR_PROC_NOT_FOUND;
    return ERROR_BAD_EXE_FORMAT;
}

// Why the dynamic linker refused a file, in the platform's terms: a file
// that cannot be opened or is no shared object says so itself; otherwise the
// linker's reason decides.
DWORD ErrorOfRefusedModule(const fs::path& path, const char* reason)
{
    const int fd = OpenDeviceFile(path);
    if (fd < 0) {
        CE_TRACE(Modules, "cannot open: %s", path.c_str());
        return GetLastError();
    }
    const bool elf = HasElfMagic(fd);
    close(fd);
    if (!elf) {
        CE_TRACE(Modules, "not a shared object: %s", path.c_str());
        return ERROR_BAD_EXE_FORMAT;
    }
    // The linker's reason, which the platform's error code cannot carry.
    CE_TRACE(Modules, "refused: %s %s", path.c_str(), reason ? reason : "");
    return ErrorOfDlopen(reason);
}

// FindModuleFile took a regular file only, so the dynamic linker, which
// opens it by name, never meets a FIFO that would hold the loader for ever.
// (The linker takes names only; handing it /proc/self/fd/N would make two
// modules loaded through the same descriptor number one module to it.) The
// file itself is looked at only when the linker refused it, to tell why.
void* OpenModule(const fs::path& path)
{
    void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!native) {
        const char* reason = dlerror();
        SetLastError(ErrorOfRefusedModule(path, reason));
    }
    return native;
}

// A module's own export: dlsym also searches the module's dependencies,
// which the platform's export lookup never does.
void* OwnSymbol(const Module& module, const std::string& name)
{
    void* symbol = dlsym(module.Native(), name.c_str());
    struct link_map* own = nullptr;
    struct link_map* owner = nullptr;
    Dl_info info;
    if (!symbol || dlinfo(module.Native(), RTLD_DI_LINKMAP, &own) != 0 ||
        !dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != own)
        return nullptr;
    return symbol;
}

// The bytes of a module's own exported array, sized by its symbol.
std::span<const BYTE> OwnData(const Module& module, const std::string& name)
{
    void* symbol = OwnSymbol(module, name);
    ElfW(Sym)* entry = nullptr;
    Dl_info info;
    if (!symbol || !dladdr1(symbol, &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT) || !entry)
        return {};
    return {static_cast<const BYTE*>(symbol), static_cast<size_t>(entry->st_size)};
}

bool CallEntry(const Module& module, DWORD reason)
{
    auto entry = reinterpret_cast<DllEntry>(OwnSymbol(module, "DllMain"));
    return !entry || entry(reinterpret_cast<HINSTANCE>(module.handle), reason, nullptr);
}

void Forget(const std::shared_ptr<Module>& module)
{
    TheLoader().Remove(module);
    HandleTable::Instance().Remove(module->handle);
}

HMODULE LoadNew(ModuleFile file)
{
    const fs::path& path = file.linuxPath;
    void* native = OpenModule(path);
    if (!native)
        return nullptr;
    auto module = std::make_shared<Module>(native, path, std::move(file.devicePath));
    module->handle = static_cast<HMODULE>(HandleTable::Instance().Insert(module));
    TheLoader().Add(module);
    if (!CallEntry(*module, DLL_PROCESS_ATTACH)) {
        CE_TRACE(Modules, "DllMain refused: %s", path.c_str());
        Forget(module);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    CE_TRACE(Modules, "loaded %s", path.c_str());
    return module->handle;
}

std::shared_ptr<Module> ProgramModule()
{
    Loader& loader = TheLoader();
    std::lock_guard guard(loader.lock);
    if (!loader.program) {
        loader.program = std::make_shared<Module>(dlopen(nullptr, RTLD_NOW), fs::path(), u"");
        loader.program->handle = static_cast<HMODULE>(HandleTable::Instance().Insert(loader.program));
    }
    return loader.program;
}

Module* FindLoaded(const fs::path& path)
{
    const auto& byFile = TheLoader().byFile;
    auto found = byFile.find(path.native());
    return found == byFile.end() ? nullptr : found->second;
}

// A module loaded from this very device path on the device in use. The
// platform answers a loaded module from its table without going to the file
// again; a bare name still searches its folders, whose order decides.
Module* FindLoadedByDevicePath(std::u16string_view name)
{
    if (!HasSeparator(name))
        return nullptr;
    auto [first, last] = TheLoader().byDevicePath.equal_range(FoldedName(name));
    if (first == last)
        return nullptr;
    auto root = CanonicalDeviceRoot();
    if (!root)
        return nullptr;
    for (auto it = first; it != last; ++it) {
        const fs::path& path = it->second->LinuxPath();
        if (std::mismatch(root->begin(), root->end(), path.begin(), path.end()).first == root->end())
            return it->second;
    }
    return nullptr;
}

bool NameMatches(const Module& module, std::u16string_view name)
{
    std::u16string path = module.DevicePath();
    if (path.empty())
        return false;
    return HasSeparator(name) ? EqualsIgnoreCase(path, name) : EqualsIgnoreCase(DeviceNameOf(path), name);
}

}  // namespace

void* ModuleNativeHandle(HMODULE module)
{
    auto object = HandleTable::Instance().Get<Module>(module);
    return object ? object->Native() : nullptr;
}

std::shared_ptr<const ResourceImage> ModuleResources(HMODULE module)
{
    auto object = module ? HandleTable::Instance().Get<Module>(module) : ProgramModule();
    if (!object)
        return nullptr;
    std::call_once(object->resourcesRead, [&] {
        auto bytes = OwnData(*object, CE_MODULE_RESOURCES_SYMBOL);
        if (!bytes.empty())
            object->resources = ResourceImage::Parse(bytes);
    });
    return object->resources;
}

std::u16string ProgramDevicePath()
{
    const char* path = std::getenv(CEDEV_PROGRAM_ENV);
    return path ? FromUtf8(path) : std::u16string();
}

}  // namespace ce

using namespace ce;

CE_API HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard guard(TheLoader().lock);
    Module* module = FindLoadedByDevicePath(WithDefaultExtension(fileName));
    if (!module) {
        auto file = FindModuleFile(fileName);
        if (!file)
            return nullptr;
        module = FindLoaded(file->linuxPath);
        if (!module)
            return LoadNew(std::move(*file));
    }
    ++module->references;
    return module->handle;
}

CE_API BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard guard(TheLoader().lock);
    auto object = HandleTable::Instance().Get<Module>(module);
    if (!object)
        return FALSE;
    if (object->IsProgram() || --object->references > 0)
        return TRUE;
    CallEntry(*object, DLL_PROCESS_DETACH);
    Forget(object);
    CE_TRACE(Modules, "unloaded %s", object->LinuxPath().c_str());
    return TRUE;
}

CE_API FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName)
{
    auto object = HandleTable::Instance().Get<Module>(module);
    if (!object)
        return nullptr;
    // A name whose pointer fits in 16 bits is an ordinal; no module here
    // exports by ordinal.
    if (reinterpret_cast<uintptr_t>(procName) <= 0xFFFF) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = OwnSymbol(*object, ToUtf8(procName));
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

CE_API HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    auto program = ProgramModule();
    if (!moduleName)
        return program->handle;
    std::u16string name = WithDefaultExtension(moduleName);
    std::lock_guard guard(TheLoader().lock);
    if (NameMatches(*program, name))
        return program->handle;
    for (const auto& module : TheLoader().loaded) {
        if (NameMatches(*module, name))
            return module->handle;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

CE_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    auto object = module ? HandleTable::Instance().Get<Module>(module) : ProgramModule();
    if (!object)
        return 0;
    std::u16string path = object->DevicePath();
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As the platform's later versions do: a short buffer gets the path cut
    // and terminated, and the answer is its size.
    size_t copied = std::min<size_t>(path.size(), size - 1);
    path.copy(fileName, copied);
    fileName[copied] = 0;
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}
