#include <ce/crt.h>

#include <gtest/gtest.h>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CompareTest, OrderAndCaseFolding)
{
    struct Row {
        const WCHAR* a;
        const WCHAR* b;
        int exact;   // sign of wcscmp
        int folded;  // sign of _wcsicmp
    };
    const Row rows[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"abc", u"ab", 1, 1},
        {u"", u"a", -1, -1},
        {u"ABC", u"abc", -1, 0},
        {u"Plugins", u"pLUGINS", -1, 0},
        // Folding goes to lower case, so '_' (0x5F) sorts before letters.
        {u"_", u"a", -1, -1},
        {u"_", u"A", 1, -1},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", -1, 0},
        // The multiplication sign is not a capital and does not fold.
        {u"\u00D7", u"\u00F7", -1, -1},
        // Units above 0x7FFF compare unsigned.
        {u"\uFFFF", u"a", 1, 1},
    };
    for (const Row& row : rows) {
        std::string name = ce::ToUtf8(row.a) + " vs " + ce::ToUtf8(row.b);
        EXPECT_EQ(Sign(wcscmp(row.a, row.b)), row.exact) << name;
        EXPECT_EQ(Sign(wcscmp(row.b, row.a)), -row.exact) << name;
        EXPECT_EQ(Sign(_wcsicmp(row.a, row.b)), row.folded) << name;
        EXPECT_EQ(Sign(_wcsicmp(row.b, row.a)), -row.folded) << name;
        EXPECT_EQ(ce::EqualsIgnoreCase(row.a, row.b), row.folded == 0) << name;
    }
}

TEST(CompareTest, CountedComparesStopAtCount)
{
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_LT(wcsncmp(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(_wcsnicmp(u"DLL.one", u"dll.two", 4), 0);
    EXPECT_NE(_wcsnicmp(u"DLL.one", u"dll.two", 5), 0);
    EXPECT_EQ(wcsncmp(u"ab", u"ab", 10), 0) << "stops at the NUL";
    EXPECT_EQ(wcsncmp(u"a", u"b", 0), 0);
}

TEST(CompareTest, LengthAndSearch)
{
    const WCHAR* path = u"\\windows\\gdiplus.dll";
    EXPECT_EQ(wcslen(path), 20u);
    EXPECT_EQ(wcslen(u""), 0u);
    EXPECT_EQ(wcsnlen(path, 5), 5u);
    EXPECT_EQ(wcschr(path, u'\\'), path);
    EXPECT_EQ(wcsrchr(path, u'\\'), path + 8);
    EXPECT_EQ(wcschr(path, u'Z'), nullptr);
    EXPECT_EQ(wcschr(path, u'\0'), path + 20) << "the NUL is part of the string";
    EXPECT_EQ(wcsstr(path, u"gdi"), path + 9);
    EXPECT_EQ(wcsstr(path, u"GDI"), nullptr);
    EXPECT_EQ(wcsstr(path, u""), path);

    WCHAR buffer[32];
    wcscpy(buffer, u"\\windows");
    wcscat(buffer, u"\\x");
    WCHAR* slash = wcsrchr(buffer, u'\\');
    *slash = 0;
    EXPECT_EQ(std::u16string(buffer), u"\\windows");
}

}  // namespace
