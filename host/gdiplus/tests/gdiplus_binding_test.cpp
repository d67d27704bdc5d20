// The binding of "Gdiplus.dll" on a device in the test process: a missing
// library, a library that lacks an entry, one load for every start-up, and
// the module's own calls staying inside the module.
#include "GdiplusBinding.h"
#include "gdiplus_install.h"

#include <ce/kernel.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

namespace vantoro::test {
namespace {

const GdiplusStartupInput kInput{1, nullptr, FALSE, FALSE};

// Whether the loaded shared object at path binds its own references to its
// own definitions first.
bool LinkedSymbolic(const std::filesystem::path& path)
{
    void* native = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!native)
        return false;
    struct link_map* map = nullptr;
    bool symbolic = false;
    if (dlinfo(native, RTLD_DI_LINKMAP, &map) == 0)
        for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry)
            symbolic |= entry->d_tag == DT_SYMBOLIC || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_SYMBOLIC));
    dlclose(native);
    return symbolic;
}

// Every test starts with nothing loaded or resolved and the real module on
// the device. Loading it again finds the copy the process holds already.
class GdiplusBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gdiplusModule = nullptr;
        ForgetGdiplusEntries();
        InstallGdiplus();
    }
    void TearDown() override
    {
        InstallGdiplus();
        ForgetGdiplusEntries();
    }
};

TEST_F(GdiplusBindingTest, WithoutTheLibraryEveryEntryAnswersOnItsOwn)
{
    RemoveGdiplus();
    ULONG_PTR token = 5;
    EXPECT_EQ(GdiplusStartup(&token, &kInput, nullptr), GdiplusNotInitialized);
    EXPECT_EQ(token, 5u) << "output untouched";
    EXPECT_EQ(gdiplusModule, nullptr);
    GpPath* path = reinterpret_cast<GpPath*>(0x10);
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
    EXPECT_EQ(path, reinterpret_cast<GpPath*>(0x10)) << "output untouched";
    EXPECT_EQ(GdipAlloc(16), nullptr);
    GdipFree(reinterpret_cast<void*>(0x10));  // must not reach anything
    GdiplusShutdown(token);

    // Every start-up tries again.
    InstallGdiplus();
    ASSERT_EQ(GdiplusStartup(&token, &kInput, nullptr), Ok);
    EXPECT_NE(gdiplusModule, nullptr);
    path = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    EXPECT_NE(path, nullptr);
    EXPECT_EQ(GdipDeletePath(path), Ok);
    GdiplusShutdown(token);
}

TEST_F(GdiplusBindingTest, ASecondStartUpKeepsTheLoadedLibrary)
{
    ULONG_PTR first = 0;
    ASSERT_EQ(GdiplusStartup(&first, &kInput, nullptr), Ok);
    const HMODULE loaded = gdiplusModule;
    GdiplusShutdown(first);
    // Were it loaded again, the missing file would fail the start-up.
    RemoveGdiplus();
    ULONG_PTR second = 0;
    EXPECT_EQ(GdiplusStartup(&second, &kInput, nullptr), Ok);
    EXPECT_EQ(gdiplusModule, loaded);
    GdiplusShutdown(second);
}

// The partial module has start-up and path creation only. Its missing entry
// answers 18 at every call and is looked up again each time: once the real
// module stands in gdiplusModule it resolves there, while the entry already
// resolved keeps calling the partial module's.
TEST_F(GdiplusBindingTest, AMissingEntryAnswersAloneAndIsLookedUpAgain)
{
    InstallModuleFile(PARTIAL_MODULE_PATH, "partialgdiplus.dll");
    gdiplusModule = LoadLibraryW(u"partialgdiplus.dll");
    ASSERT_NE(gdiplusModule, nullptr);
    GpPath* partialPath = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &partialPath), Ok);
    ASSERT_NE(partialPath, nullptr);
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(GdipDeletePath(partialPath), GdiplusNotInitialized) << "call " << call;
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &kInput, nullptr), Ok);
    EXPECT_EQ(token, 77u) << "the partial module's start-up";

    gdiplusModule = LoadLibraryW(u"gdiplus.dll");
    ASSERT_NE(gdiplusModule, nullptr);
    EXPECT_EQ(GdipDeletePath(nullptr), InvalidParameter) << "resolved in the real module now";
    GpPath* path = nullptr;
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    EXPECT_EQ(path, partialPath) << "the cached entry stays bound to the partial module";
}

// This program exports its symbols as the host program does, so its
// wrappers stand first in the scope a loaded module searches; the module
// still binds its own entries to itself.
TEST_F(GdiplusBindingTest, TheModuleAndTheWrappersNeverBindToEachOther)
{
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "GdipCreatePath"), reinterpret_cast<void*>(&::GdipCreatePath))
        << "the wrappers are exported";
    ULONG_PTR token = 0;
    GdiplusStartupOutput output{};
    ASSERT_EQ(GdiplusStartup(&token, &kInput, &output), Ok);
    const auto moduleHook =
        reinterpret_cast<NotificationHookProc>(GetProcAddressW(gdiplusModule, u"GdiplusNotificationHook"));
    ASSERT_NE(moduleHook, nullptr);
    EXPECT_EQ(output.NotificationHook, moduleHook) << "the module hands out its own entry";
    EXPECT_NE(output.NotificationHook, &::GdiplusNotificationHook) << "not the wrapper";
    GdiplusShutdown(token);
    EXPECT_TRUE(LinkedSymbolic(DeviceWindowsFolder() / "gdiplus.dll")) << "whatever a program exports";
}

}  // namespace
}  // namespace vantoro::test
