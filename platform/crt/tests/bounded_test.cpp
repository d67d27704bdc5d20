#include <ce/crt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr WCHAR kGuard = u'#';
constexpr size_t kBuffer = 12;

struct Row {
    const char* name;
    const WCHAR* start;  // dst before the call; null leaves the guard pattern
    size_t size;
    const WCHAR* src;
    errno_t expected;
    const char16_t* result;  // dst after the call; null: untouched
};

// Runs one bounded call on a guarded buffer and checks its answer, the
// resulting string and that nothing at or past dst[size] changed.
template <class Call>
void Check(const Row& row, Call call)
{
    WCHAR buffer[kBuffer];
    std::fill(buffer, buffer + kBuffer, kGuard);
    if (row.start)
        std::copy(row.start, row.start + wcslen(row.start) + 1, buffer);
    errno = 0;
    errno_t answer = call(buffer, row.size, row.src);
    EXPECT_EQ(answer, row.expected) << row.name;
    if (answer != 0) {
        EXPECT_EQ(errno, row.expected) << row.name;
    }
    if (row.result) {
        EXPECT_EQ(std::u16string(buffer), std::u16string(row.result)) << row.name;
    } else {
        EXPECT_EQ(buffer[0], row.start ? row.start[0] : kGuard) << row.name;
    }
    for (size_t i = std::max<size_t>(row.size, 1); i < kBuffer; ++i) {
        if (!row.start || i > wcslen(row.start)) {
            EXPECT_EQ(buffer[i], kGuard) << row.name << ": wrote at " << i;
        }
    }
}

TEST(BoundedCopyTest, CopyAnswersAsThePlatform)
{
    const Row rows[] = {
        {"fits", nullptr, 6, u"hello", 0, u"hello"},
        {"fits with room", nullptr, 10, u"hi", 0, u"hi"},
        {"empty source", nullptr, 1, u"", 0, u""},
        {"one too long", nullptr, 5, u"hello", ERANGE, u""},
        {"much too long", nullptr, 3, u"hello world", ERANGE, u""},
        {"null source", nullptr, 6, nullptr, EINVAL, u""},
        {"zero size", u"keep", 0, u"x", EINVAL, nullptr},
    };
    for (const Row& row : rows)
        Check(row, [](WCHAR* dst, size_t size, const WCHAR* src) { return wcscpy_s(dst, size, src); });
}

TEST(BoundedCopyTest, AppendAnswersAsThePlatform)
{
    const Row rows[] = {
        {"fits exactly", u"ab", 6, u"cde", 0, u"abcde"},
        {"append to empty", u"", 4, u"abc", 0, u"abc"},
        {"append nothing", u"ab", 3, u"", 0, u"ab"},
        {"one too long", u"ab", 5, u"cde", ERANGE, u""},
        {"dst already full", u"abcd", 5, u"x", ERANGE, u""},
        {"dst without NUL in size", u"abcdef", 4, u"x", EINVAL, u""},
        {"null source", u"ab", 6, nullptr, EINVAL, u""},
        {"zero size", u"ab", 0, u"x", EINVAL, nullptr},
    };
    for (const Row& row : rows)
        Check(row, [](WCHAR* dst, size_t size, const WCHAR* src) { return wcscat_s(dst, size, src); });
}

TEST(BoundedCopyTest, NullDestinationAnswersInvalid)
{
    errno = 0;
    EXPECT_EQ(wcscpy_s(nullptr, 10, u"x"), EINVAL);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(wcscat_s(nullptr, 10, u"x"), EINVAL);
    EXPECT_EQ(wcsncpy_s(nullptr, 10, u"x", 1), EINVAL);
}

TEST(BoundedCopyTest, CountedCopyTruncatesOnlyWhenAsked)
{
    struct CountRow {
        const char* name;
        size_t size;
        const WCHAR* src;
        size_t count;
        errno_t expected;
        const char16_t* result;
    };
    const CountRow rows[] = {
        {"count below length", 8, u"hello", 3, 0, u"hel"},
        {"count above length", 8, u"hi", 5, 0, u"hi"},
        {"count does not fit", 3, u"hello", 4, ERANGE, u""},
        {"truncate fits", 8, u"hello", _TRUNCATE, 0, u"hello"},
        {"truncate cuts", 4, u"hello", _TRUNCATE, STRUNCATE, u"hel"},
        {"null source count zero", 4, nullptr, 0, 0, u""},
        {"null source", 4, nullptr, 2, EINVAL, u""},
    };
    for (const CountRow& row : rows) {
        WCHAR buffer[kBuffer];
        std::fill(buffer, buffer + kBuffer, kGuard);
        EXPECT_EQ(wcsncpy_s(buffer, row.size, row.src, row.count), row.expected) << row.name;
        EXPECT_EQ(std::u16string(buffer), std::u16string(row.result)) << row.name;
        for (size_t i = row.size; i < kBuffer; ++i)
            EXPECT_EQ(buffer[i], kGuard) << row.name << ": wrote at " << i;
    }
}

TEST(BoundedCopyTest, ArrayFormsTakeTheArraySize)
{
    WCHAR path[9];
    EXPECT_EQ(wcscpy_s(path, u"\\dir"), 0);
    EXPECT_EQ(wcscat_s(path, u"\\abc"), 0);
    EXPECT_EQ(std::u16string(path), u"\\dir\\abc");
    EXPECT_EQ(wcscat_s(path, u"x"), ERANGE);
    EXPECT_EQ(path[0], 0);
}

}  // namespace
