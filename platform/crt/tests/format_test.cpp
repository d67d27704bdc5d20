#include <ce/crt.h>

#include <gtest/gtest.h>

namespace {

TEST(FormatTest, ConversionsOfTheSubset)
{
    struct Row {
        const char* name;
        std::u16string expected;
        std::u16string actual;
    };
    auto run = [](auto... args) {
        WCHAR buffer[64];
        int written = swprintf_s(buffer, 64, args...);
        EXPECT_EQ(written, static_cast<int>(wcslen(buffer)));
        return std::u16string(buffer);
    };
    const Row rows[] = {
        {"plain", u"Items", run(u"Items")},
        {"decimal", u"Items\\7", run(u"Items\\%d", 7)},
        {"negative", u"-15", run(u"%d", -15)},
        {"i", u"3", run(u"%i", 3)},
        {"long prefix", u"42 42", run(u"%ld %lu", 42, 42u)},
        {"unsigned", u"4294967295", run(u"%u", 0xFFFFFFFFu)},
        {"hex", u"ff FF", run(u"%x %X", 255u, 255u)},
        {"wide string", u"\\plugins\\a.dll", run(u"\\plugins\\%s", u"a.dll")},
        {"null string", u"(null)", run(u"%s", static_cast<const WCHAR*>(nullptr))},
        {"char", u"[x]", run(u"[%c]", u'x')},
        {"percent", u"50%", run(u"%d%%", 50)},
        {"width", u"   7|", run(u"%4d|", 7)},
        {"left", u"7   |", run(u"%-4d|", 7)},
        {"zero pad", u"0007", run(u"%04d", 7)},
        {"zero pad negative", u"-007", run(u"%04d", -7)},
        {"zero pad ignored for text", u"  ab", run(u"%04s", u"ab")},
        {"star width", u"  ab", run(u"%*s", 4, u"ab")},
        {"width smaller than text", u"abcdef", run(u"%2s", u"abcdef")},
        {"non-ASCII", u"\u00E9\U0001F600", run(u"%s", u"\u00E9\U0001F600")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST(FormatTest, ResultThatDoesNotFitEmptiesTheBuffer)
{
    struct Row {
        const char* name;
        size_t size;
        int expected;
    };
    // "Item 12" is seven characters and needs eight with the NUL.
    const Row rows[] = {
        {"exact fit", 8, 7},
        {"one short", 7, -1},
        {"tiny", 1, -1},
    };
    for (const Row& row : rows) {
        WCHAR buffer[10];
        std::fill(buffer, buffer + 10, u'#');
        errno = 0;
        EXPECT_EQ(swprintf_s(buffer, row.size, u"Item %d", 12), row.expected) << row.name;
        if (row.expected < 0) {
            EXPECT_EQ(buffer[0], 0) << row.name;
            EXPECT_EQ(errno, ERANGE) << row.name;
        } else {
            EXPECT_EQ(std::u16string(buffer), u"Item 12") << row.name;
        }
        for (size_t i = row.size; i < 10; ++i)
            EXPECT_EQ(buffer[i], u'#') << row.name << ": wrote at " << i;
    }
}

TEST(FormatTest, BadArgumentsAnswerMinusOne)
{
    WCHAR buffer[8] = u"keep";
    EXPECT_EQ(swprintf_s(buffer, 8, u"%q", 1), -1) << "unknown conversion";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(swprintf_s(buffer, 8, u"trailing %"), -1);
    EXPECT_EQ(swprintf_s(buffer, 8, nullptr), -1);
    EXPECT_EQ(swprintf_s(nullptr, 8, u"x"), -1);
    buffer[0] = u'k';
    EXPECT_EQ(swprintf_s(buffer, 0, u"x"), -1);
    EXPECT_EQ(buffer[0], u'k') << "size 0 writes nothing";
}

TEST(FormatTest, ArrayFormTakesTheArraySize)
{
    WCHAR key[12];
    EXPECT_EQ(swprintf_s(key, u"Items\\%d", 99), 8);
    EXPECT_EQ(std::u16string(key), u"Items\\99");
    EXPECT_EQ(swprintf_s(key, u"Items\\%d", 123456), -1);
}

}  // namespace
