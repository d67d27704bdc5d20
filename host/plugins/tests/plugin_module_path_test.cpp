#include "PluginModulePath.h"

#include <VantoroPlugin.h>

#include <ce/crt.h>

#include <gtest/gtest.h>

#include <string>

namespace vantoro {
namespace {

TEST(PluginModulePathTest, OnlyPlainFileNamesInsideTheFolder)
{
    struct Row {
        std::u16string assembly;
        bool accepted;
    };
    const Row rows[] = {
        {u"clock.dll", true},
        {u"Clock Plugin.DLL", true},
        {u"noextension", true},
        {u".hidden.dll", true},
        {u"", false},
        {u"..", false},
        {u"..\\gdiplus.dll", false},
        {u"sub\\clock.dll", false},
        {u"sub/clock.dll", false},
        {u"\\windows\\gdiplus.dll", false},
        {u"c:clock.dll", false},
        {u"clock..dll", false},
        {u"clock.dll:stream", false},
    };
    for (const Row& row : rows) {
        const std::string name = ce::ToUtf8(row.assembly);
        EXPECT_EQ(IsPluginFileName(row.assembly.c_str()), row.accepted) << name;
        WCHAR path[MAX_PATH] = {u'?'};
        EXPECT_EQ(FormatPluginModulePath(row.assembly.c_str(), path, MAX_PATH), row.accepted) << name;
        const std::u16string expected = row.accepted ? kVantoroPluginsFolder + row.assembly : u"";
        EXPECT_EQ(std::u16string(path), expected) << name;
    }
    EXPECT_FALSE(IsPluginFileName(nullptr));
}

TEST(PluginModulePathTest, AModuleIsInTheFolderOnlyAsAPlainFileOfIt)
{
    const std::u16string folder = kVantoroPluginsFolder;
    struct Row {
        std::u16string path;
        bool inside;
    };
    const Row rows[] = {
        {folder + u"clock.dll", true},
        {u"\\Program Files\\Kelvastra\\Vantoro\\Plugins\\Clock.dll", true},
        {folder, false},
        {folder + u"sub\\clock.dll", false},
        {u"\\windows\\clock.dll", false},
        {u"\\program files\\kelvastra\\vantoro\\pluginsx\\clock.dll", false},
        {u"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsInPluginsFolder(row.path.c_str()), row.inside) << ce::ToUtf8(row.path);
    EXPECT_FALSE(IsInPluginsFolder(nullptr));
}

TEST(PluginModulePathTest, APathThatDoesNotFitIsEmpty)
{
    WCHAR path[MAX_PATH] = {u'?'};
    const std::u16string longName(MAX_PATH, u'x');
    EXPECT_FALSE(FormatPluginModulePath(longName.c_str(), path, MAX_PATH));
    EXPECT_EQ(path[0], 0);
    const std::u16string fits(MAX_PATH - 1 - wcslen(kVantoroPluginsFolder), u'x');
    EXPECT_TRUE(FormatPluginModulePath(fits.c_str(), path, MAX_PATH));
    EXPECT_EQ(wcslen(path), static_cast<size_t>(MAX_PATH - 1));
}

}  // namespace
}  // namespace vantoro
