#include "kernel/wildcard.h"

#include <ce/crt.h>

#include <gtest/gtest.h>

namespace {

TEST(WildcardTest, PatternsMatchAsOnThePlatform)
{
    struct Row {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    const Row rows[] = {
        {u"*", u"anything.dll", true},
        {u"*", u"", true},
        {u"*.dll", u"Plugin.DLL", true},
        {u"*.DLL", u"plugin.dll", true},
        {u"*.dll", u"plugin.dll.bak", false},
        {u"*.dll", u"dll", false},
        {u"*.*", u"README", true},
        {u"*.*", u"a.b.c", true},
        {u"a.*", u"a", true},
        {u"a.*", u"ab", false},
        {u"?", u"a", true},
        {u"?", u"", false},
        {u"?", u"ab", false},
        {u"a?c", u"ABC", true},
        {u"a?c", u"ac", false},
        {u"a*c", u"ac", true},
        {u"a*c", u"abbbc", true},
        {u"a*c", u"abbbd", false},
        {u"*a*b*", u"xxaxxbxx", true},
        {u"*a*b*", u"xxbxxaxx", false},
        {u"gdiplus.dll", u"GdiPlus.Dll", true},
        {u"gdiplus.dll", u"gdiplus.dl", false},
        {u"\u00C9*", u"\u00E9t\u00E9", true},
        {u"**?", u"x", true},
        {u"*?*?*", u"x", false},
        {u"a*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ce::MatchesWildcard(row.pattern, row.name), row.matches)
            << ce::ToUtf8(row.pattern) << " vs " << ce::ToUtf8(row.name);
    }
}

}  // namespace
