// The wrappers of the GDI+ entry points and the cache they share, all made
// from the list in GdiplusEntries.inc.
//
// The wrappers carry the same names as the library's exports. The host
// program exports its symbols (its resources are found that way), so
// the wrappers stand first in the scope that a loaded library's references
// are looked up in: a library calling one of its own entries through that
// scope would reach the wrapper, which calls back through the cache. The
// library is therefore linked -Bsymbolic, binding its references to its own
// definitions. The wrappers cannot simply be hidden instead: the library's
// header declares them with default visibility, and a definition cannot
// narrow that.
#include "GdiplusBinding.h"

#include <ce/kernel.h>

#include <string_view>
#include <type_traits>

namespace vantoro {

HMODULE gdiplusModule = nullptr;
ULONG_PTR gdiplusToken = 0;

namespace {

constexpr const WCHAR* kGdiplusLibrary = u"Gdiplus.dll";

struct EntryCache {
#define GDIPLUS_ENTRY(Result, Name, Params, Args) Result(WINAPI* Name) Params = nullptr;
#include "GdiplusEntries.inc"
#undef GDIPLUS_ENTRY
};

EntryCache cache;

}  // namespace

void ForgetGdiplusEntries() { cache = EntryCache{}; }

namespace binding {

// Each start-up tries again while the library is missing.
constexpr bool LoadsLibrary(std::string_view entry) { return entry == "GdiplusStartup"; }

void LoadLibraryOnce()
{
    if (!gdiplusModule)
        gdiplusModule = LoadLibraryW(kGdiplusLibrary);
}

// A failed lookup is not remembered: the next call asks the library again.
template <class Procedure>
Procedure Resolve(Procedure& cached, const WCHAR* entry)
{
    if (!gdiplusModule)
        return nullptr;
    if (!cached)
        cached = reinterpret_cast<Procedure>(GetProcAddressW(gdiplusModule, entry));
    return cached;
}

// What a wrapper answers on its own: status 18, a null block, or nothing.
template <class Result>
Result Missing()
{
    if constexpr (std::is_void_v<Result>)
        return;
    else if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else
        return GdiplusNotInitialized;
}

}  // namespace binding

}  // namespace vantoro

#define GDIPLUS_ENTRY(Result, Name, Params, Args)                                         \
    extern "C" Result WINAPI Name Params                                                  \
    {                                                                                     \
        using namespace vantoro;                                                          \
        if constexpr (binding::LoadsLibrary(#Name))                                       \
            binding::LoadLibraryOnce();                                                   \
        auto* procedure = binding::Resolve(cache.Name, u"" #Name);                       \
        if (!procedure)                                                                   \
            return binding::Missing<Result>();                                            \
        return procedure Args;                                                            \
    }
#include "GdiplusEntries.inc"
#undef GDIPLUS_ENTRY
