#include <ce/crt.h>

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, RoundTripsEveryPlane)
{
    const std::u16string texts[] = {
        u"",
        u"plain ascii",
        u"\u00E9t\u00E9 \u00D7",
        u"\u20AC\uFFFD\uFFFF",
        u"\U0001F600 and \U0010FFFF",
        u"\\program files\\kelvastra\\vantoro",
    };
    for (const auto& text : texts) {
        std::string utf8 = ce::ToUtf8(text);
        EXPECT_EQ(ce::FromUtf8(utf8), text) << utf8;
    }
}

TEST(Utf8Test, EncodesToTheExpectedBytes)
{
    struct Row {
        const char* name;
        std::u16string text;
        std::string utf8;
    };
    const Row rows[] = {
        {"ascii", u"A", "A"},
        {"two bytes", u"\u00E9", "\xC3\xA9"},
        {"three bytes", u"\u20AC", "\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string(1, 0xD83D) + u"x", "\xEF\xBF\xBDx"},
        {"lone low surrogate", std::u16string(1, 0xDE00), "\xEF\xBF\xBD"},
        {"swapped pair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high at end", u"a" + std::u16string(1, 0xD800), "a\xEF\xBF\xBD"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ce::ToUtf8(row.text), row.utf8) << row.name;
}

TEST(Utf8Test, InvalidInputBecomesReplacements)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string text;
    };
    const Row rows[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"lead that cannot lead", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD"},
        {"truncated at end", "ab\xE2\x82", u"ab\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", u"\uFFFDz"},
        {"truncated four bytes", "\xF0\x9F\x98", u"\uFFFD"},
        {"valid after invalid", "\xFF\xC3\xA9", u"\uFFFD\u00E9"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ce::FromUtf8(row.utf8), row.text) << row.name;
}

}  // namespace
