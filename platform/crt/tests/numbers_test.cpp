#include <ce/crt.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NumbersTest, WtoiReadsLikeThePlatform)
{
    struct Row {
        const WCHAR* text;
        int value;
        bool overflow;
    };
    const Row rows[] = {
        {u"0", 0, false},
        {u"42", 42, false},
        {u"-42", -42, false},
        {u"+42", 42, false},
        {u"  \t\n17", 17, false},
        {u"12abc", 12, false},
        {u"12 34", 12, false},
        {u"abc", 0, false},
        {u"", 0, false},
        {u"-", 0, false},
        {u"+-3", 0, false},
        {u"- 3", 0, false},
        {u"0x1F", 0, false},
        {u"007", 7, false},
        {u"2147483647", INT_MAX, false},
        {u"-2147483648", INT_MIN, false},
        {u"2147483648", INT_MAX, true},
        {u"-2147483649", INT_MIN, true},
        {u"99999999999999999999", INT_MAX, true},
        {u"-99999999999999999999x", INT_MIN, true},
    };
    for (const Row& row : rows) {
        std::string name = "\"" + ce::ToUtf8(row.text) + "\"";
        errno = 0;
        EXPECT_EQ(_wtoi(row.text), row.value) << name;
        EXPECT_EQ(errno == ERANGE, row.overflow) << name;
        EXPECT_EQ(_wtol(row.text), row.value) << name;
    }
}

TEST(NumbersTest, ItowWritesEachRadix)
{
    struct Row {
        int value;
        int radix;
        const char16_t* text;
    };
    const Row rows[] = {
        {0, 10, u"0"},
        {123, 10, u"123"},
        {-123, 10, u"-123"},
        {INT_MAX, 10, u"2147483647"},
        {INT_MIN, 10, u"-2147483648"},
        {255, 16, u"ff"},
        {-1, 16, u"ffffffff"},
        {5, 2, u"101"},
        {INT_MIN, 2, u"10000000000000000000000000000000"},
        {35, 36, u"z"},
    };
    for (const Row& row : rows) {
        WCHAR buffer[40];
        EXPECT_EQ(_itow(row.value, buffer, row.radix), buffer);
        EXPECT_EQ(std::u16string(buffer), std::u16string(row.text)) << row.value << " radix " << row.radix;
    }
}

TEST(NumbersTest, ItowSBoundsItsBuffer)
{
    WCHAR buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(_itow_s(-1234, buffer, 6, 10), 0);
    EXPECT_EQ(std::u16string(buffer), u"-1234");
    EXPECT_EQ(_itow_s(-12345, buffer, 6, 10), ERANGE);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[6], u'#');
    EXPECT_EQ(_itow_s(1, buffer, 6, 1), EINVAL);
    EXPECT_EQ(_itow_s(1, buffer, 6, 37), EINVAL);
    EXPECT_EQ(_itow_s(1, nullptr, 6, 10), EINVAL);
    EXPECT_EQ(_itow_s(1, buffer, 0, 10), EINVAL);
}

}  // namespace
