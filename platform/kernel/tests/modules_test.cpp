#include "kernel/modules.h"
#include "kernel/tests/temp_device.h"

#include <ce/ce.h>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

typedef int (*IntFunction)();
typedef HINSTANCE (*InstanceFunction)();
typedef void (*SetFlagFunction)(int*);

int CallInt(HMODULE module, const char16_t* name)
{
    auto function = reinterpret_cast<IntFunction>(GetProcAddressW(module, name));
    return function ? function() : -1;
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Install(TESTMOD_ONE_PATH, "Windows/testmod.dll");
        Install(TESTMOD_TWO_PATH, "Program Files/App/plugins/Mod.DLL");
        Install(TESTMOD_TWO_PATH, "Program Files/App/testmod.dll");
        Install(TESTMOD_REFUSE_PATH, "Windows/refuse.dll");
        Install(TESTMOD_UNRESOLVED_PATH, "Windows/unresolved.dll");
        device_.MakeFile("Windows/notamodule.dll", "MZ this is no shared object");
        device_.MakeFile("Windows/empty.dll", "");
        device_.MakeFolder("Windows/folder.dll");
        setenv(CEDEV_PROGRAM_ENV, "\\Program Files\\App\\App.exe", 1);
    }
    void TearDown() override { unsetenv(CEDEV_PROGRAM_ENV); }

    void Install(const char* built, const std::string& deviceName)
    {
        fs::path target = device_.Fs() / deviceName;
        fs::create_directories(target.parent_path());
        fs::copy_file(built, target);
    }

    TempDevice device_;
};

TEST_F(ModuleTest, LoadsOnceAndCountsReferences)
{
    HMODULE first = LoadLibraryW(u"\\windows\\testmod.dll");
    ASSERT_NE(first, nullptr) << GetLastError();
    int detached = 0;
    auto setFlag = reinterpret_cast<SetFlagFunction>(GetProcAddressW(first, u"TestModSetDetachFlag"));
    ASSERT_NE(setFlag, nullptr);
    setFlag(&detached);
    EXPECT_EQ(LoadLibraryW(u"\\WINDOWS\\TestMod.DLL"), first);
    EXPECT_EQ(LoadLibraryW(u"\\windows\\testmod"), first) << "the default extension";
    EXPECT_EQ(CallInt(first, u"TestModAttachCount"), 1) << "loaded from the file once";
    auto instance = reinterpret_cast<InstanceFunction>(GetProcAddressW(first, u"TestModInstance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), first) << "DllMain got the module handle";

    for (int release = 0; release < 2; ++release) {
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_EQ(CallInt(first, u"TestModValue"), 1) << "still loaded after release " << release;
        EXPECT_EQ(detached, 0);
    }
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(detached, 1) << "DllMain saw the detach";
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(first, u"TestModValue"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetModuleHandleW(u"testmod.dll"), nullptr);
}

TEST_F(ModuleTest, LoadingAgainAfterUnloadStartsFresh)
{
    HMODULE first = LoadLibraryW(u"\\windows\\testmod.dll");
    ASSERT_TRUE(FreeLibrary(first));
    HMODULE second = LoadLibraryW(u"\\windows\\testmod.dll");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a freed handle never names the new load";
    EXPECT_EQ(CallInt(second, u"TestModAttachCount"), 1);
    FreeLibrary(second);
}

// A loaded module answers its device path from the loader's table without
// going to the file again; the same path on another device is another file.
TEST_F(ModuleTest, ALoadedModuleAnswersItsPathWithoutItsFile)
{
    HMODULE first = LoadLibraryW(u"\\windows\\testmod.dll");
    ASSERT_NE(first, nullptr) << GetLastError();
    fs::remove(device_.Fs() / "Windows/testmod.dll");
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\TestMod.dll"), first);
    EXPECT_EQ(CallInt(first, u"TestModAttachCount"), 1);
    {
        TempDevice other;
        fs::create_directories(other.Fs() / "Windows");
        fs::copy_file(TESTMOD_TWO_PATH, other.Fs() / "Windows/testmod.dll");
        HMODULE second = LoadLibraryW(u"\\windows\\testmod.dll");
        EXPECT_NE(second, first);
        EXPECT_EQ(CallInt(second, u"TestModValue"), 2) << "the other device's file";
        FreeLibrary(second);
    }
    setenv(CEDEV_DEVICE_ENV, device_.Dir().c_str(), 1);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(first));
}

TEST_F(ModuleTest, GetProcAddressFindsOnlyTheModulesOwnExports)
{
    HMODULE module = LoadLibraryW(u"\\program files\\app\\plugins\\mod.dll");
    ASSERT_NE(module, nullptr);
    struct Row {
        const char* name;
        const WCHAR* procName;
        DWORD error;  // 0: found
    };
    const Row rows[] = {
        {"export", u"TestModValue", 0},
        {"entry point", u"DllMain", 0},
        {"missing", u"CreatePluginInstance", ERROR_PROC_NOT_FOUND},
        {"case differs", u"testmodvalue", ERROR_PROC_NOT_FOUND},
        {"export of a dependency", u"CreateEventW", ERROR_PROC_NOT_FOUND},
        {"ordinal", reinterpret_cast<const WCHAR*>(static_cast<uintptr_t>(1)), ERROR_PROC_NOT_FOUND},
        {"null", nullptr, ERROR_PROC_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        FARPROC proc = GetProcAddressW(module, row.procName);
        EXPECT_EQ(proc != nullptr, row.error == 0) << row.name;
        if (row.error) {
            EXPECT_EQ(GetLastError(), row.error) << row.name;
        }
    }
    EXPECT_EQ(CallInt(module, u"TestModValue"), 2);
    void* native = ce::ModuleNativeHandle(module);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(reinterpret_cast<FARPROC>(dlsym(native, "TestModValue")), GetProcAddressW(module, u"TestModValue"));
    FreeLibrary(module);
}

TEST_F(ModuleTest, BareNamesSearchTheProgramFolderThenWindows)
{
    struct Row {
        const char* name;
        const char* program;  // CEDEV_PROGRAM; null: unset
        const WCHAR* fileName;
        int value;  // -1: not found
    };
    const Row rows[] = {
        {"program folder first", "\\Program Files\\App\\App.exe", u"testmod.dll", 2},
        {"default extension", "\\program files\\app\\app.exe", u"TESTMOD", 2},
        {"then windows", "\\Program Files\\Other\\Other.exe", u"testmod.dll", 1},
        {"no program path", nullptr, u"testmod.dll", 1},
        {"plugins folder is not searched", "\\Program Files\\App\\App.exe", u"Mod.dll", -1},
        {"a path is not searched", "\\Program Files\\App\\App.exe", u"\\testmod.dll", -1},
    };
    for (const Row& row : rows) {
        if (row.program)
            setenv(CEDEV_PROGRAM_ENV, row.program, 1);
        else
            unsetenv(CEDEV_PROGRAM_ENV);
        SetLastError(0);
        HMODULE module = LoadLibraryW(row.fileName);
        EXPECT_EQ(module ? CallInt(module, u"TestModValue") : -1, row.value) << row.name;
        if (module) {
            FreeLibrary(module);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << row.name;
        }
    }
}

TEST_F(ModuleTest, FailedLoadsLeaveNothingBehind)
{
    struct Row {
        const WCHAR* fileName;
        const WCHAR* moduleName;
        DWORD error;
    };
    const Row rows[] = {
        {u"\\windows\\missing.dll", u"missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\nowhere\\testmod.dll", u"testmod.dll", ERROR_MOD_NOT_FOUND},
        {u"missing.dll", u"missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\windows\\folder.dll", u"folder.dll", ERROR_MOD_NOT_FOUND},
        {u"\\windows\\..\\windows\\testmod.dll", u"testmod.dll", ERROR_MOD_NOT_FOUND},
        {u"\\windows\\notamodule.dll", u"notamodule.dll", ERROR_BAD_EXE_FORMAT},
        {u"\\windows\\empty.dll", u"empty.dll", ERROR_BAD_EXE_FORMAT},
        {u"\\windows\\refuse.dll", u"refuse.dll", ERROR_DLL_INIT_FAILED},
        {u"\\windows\\unresolved.dll", u"unresolved.dll", ERROR_PROC_NOT_FOUND},
        {u"", u"", ERROR_INVALID_PARAMETER},
        {nullptr, u"", ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        std::string name = row.fileName ? ce::ToUtf8(row.fileName) : "null";
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(row.fileName), nullptr) << name;
        EXPECT_EQ(GetLastError(), row.error) << name;
        if (*row.moduleName) {
            EXPECT_EQ(GetModuleHandleW(row.moduleName), nullptr) << name << " stayed loaded";
        }
    }
    HMODULE refused = LoadLibraryW(u"\\windows\\refuse.dll");
    EXPECT_EQ(refused, nullptr) << "refuses again: it was not kept";
}

TEST_F(ModuleTest, ModuleHandlesAndFileNames)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    EXPECT_EQ(GetModuleHandleW(u"app.EXE"), program);
    EXPECT_EQ(GetModuleHandleW(u"mod.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    HMODULE module = LoadLibraryW(u"\\PROGRAM FILES\\APP\\PLUGINS\\MOD.DLL");
    ASSERT_NE(module, nullptr);
    struct Row {
        const WCHAR* name;
        HMODULE expected;
    };
    const Row rows[] = {
        {u"mod.dll", module},
        {u"MOD", module},
        {u"\\program files\\app\\plugins\\mod.dll", module},
        {u"\\windows\\mod.dll", nullptr},
        {u"testmod.dll", nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetModuleHandleW(row.name), row.expected) << ce::ToUtf8(row.name);

    WCHAR path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(module, path, MAX_PATH), 34u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\App\\plugins\\Mod.DLL") << "names as installed";
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 26u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\App\\App.exe");
    EXPECT_EQ(GetModuleFileNameW(program, path, MAX_PATH), 26u);

    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(module, path, 5), 5u);
    EXPECT_EQ(std::u16string(path), u"\\Pro");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    EXPECT_EQ(GetProcAddressW(program, u"TestModValue"), nullptr) << "the program does not have it";
    EXPECT_TRUE(FreeLibrary(module)) << "GetModuleHandleW took no reference";
    EXPECT_EQ(GetModuleHandleW(u"mod.dll"), nullptr);
    EXPECT_TRUE(FreeLibrary(program)) << "the program stays";
    EXPECT_EQ(GetModuleHandleW(nullptr), program);

    unsetenv(CEDEV_PROGRAM_ENV);
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ModuleTest, BadModuleHandles)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HMODULE freed = LoadLibraryW(u"\\windows\\testmod.dll");
    ASSERT_TRUE(FreeLibrary(freed));
    struct Row {
        const char* name;
        HMODULE module;
    };
    const Row rows[] = {
        {"freed", freed},
        {"null", nullptr},
        {"invalid value", static_cast<HMODULE>(INVALID_HANDLE_VALUE)},
        {"event", static_cast<HMODULE>(event)},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        EXPECT_FALSE(FreeLibrary(row.module)) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
        SetLastError(0);
        EXPECT_EQ(GetProcAddressW(row.module, u"TestModValue"), nullptr) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
        EXPECT_EQ(ce::ModuleNativeHandle(row.module), nullptr) << row.name;
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);

    HMODULE module = LoadLibraryW(u"\\windows\\testmod.dll");
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(module)) << "a module ends with FreeLibrary";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
