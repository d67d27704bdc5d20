// The list box's items without a window: sorted insertion, find, selection.
#include "user/list_model.h"

#include <ce/crt.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ce::test {
namespace {

auto IgnoringCase(const ListModel& model)
{
    return [&model](const ListItem& added, int listed) {
        return _wcsicmp(added.text.c_str(), model.At(listed).text.c_str());
    };
}

ListModel Strings(std::initializer_list<const char16_t*> texts, bool sorted = false,
                  ListModel::Selection selection = ListModel::Selection::Single)
{
    ListModel model(selection, true);
    for (const char16_t* text : texts) {
        if (sorted)
            model.AddSortedIgnoringCase({text, 0, false});
        else
            model.Insert(-1, {text, 0, false});
    }
    return model;
}

std::vector<std::u16string> Texts(const ListModel& model)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < model.Count(); ++i)
        texts.push_back(model.At(i).text);
    return texts;
}

TEST(ListModelTest, SortedInsertionPositionsIgnoreCase)
{
    struct Row {
        const char* name;
        std::initializer_list<const char16_t*> before;
        const char16_t* added;
        int expected;
    };
    const Row rows[] = {
        {"into an empty list", {}, u"b", 0},
        {"before everything", {u"b", u"c"}, u"a", 0},
        {"after everything", {u"a", u"b"}, u"c", 2},
        {"between, case ignored", {u"apple", u"Cherry"}, u"BANANA", 1},
        {"after an equal item", {u"a", u"b", u"c"}, u"B", 2},
        {"a prefix sorts first", {u"ab", u"abc"}, u"a", 0},
        {"underscore before letters", {u"a", u"b"}, u"_", 0},
    };
    for (const Row& row : rows) {
        ListModel model = Strings(row.before, true);
        EXPECT_EQ(model.AddSortedIgnoringCase({row.added, 0, false}), row.expected) << row.name;
        EXPECT_EQ(model.At(row.expected).text, row.added) << row.name;
    }
}

// The case-folded insertion skips what the bounds of its search share with
// the new text; it must land where a full comparison with every item would:
// texts with long shared beginnings, prefixes of one another, in both cases.
TEST(ListModelTest, SortedInsertionSkipsNothingThatDecides)
{
    ListModel quick(ListModel::Selection::Single, true);
    ListModel full(ListModel::Selection::Single, true);
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::u16string text = (seed >> 20) % 2 ? u"Item " : u"item ";
        const std::string digits = std::to_string((seed >> 8) % 1000);
        text.append(digits.begin(), digits.begin() + static_cast<long>((seed >> 4) % (digits.size() + 1)));
        if ((seed >> 12) % 5 == 0)
            text += u"\u00C9";  // a Latin-1 capital, folded too
        const int expected = full.AddSorted({text, 0, false}, IgnoringCase(full));
        ASSERT_EQ(quick.AddSortedIgnoringCase({text, 0, false}), expected) << "adding " << i;
    }
    EXPECT_EQ(Texts(quick), Texts(full));
}

TEST(ListModelTest, UnsortedListsKeepTheirOrder)
{
    ListModel model = Strings({u"c", u"a", u"b"});
    EXPECT_EQ(Texts(model), (std::vector<std::u16string>{u"c", u"a", u"b"}));
    EXPECT_EQ(model.Insert(1, {u"x", 0, false}), 1);
    EXPECT_EQ(model.Insert(-1, {u"end", 0, false}), 4);
    EXPECT_EQ(model.Insert(6, {u"past", 0, false}), ListModel::kNone);
    EXPECT_EQ(Texts(model), (std::vector<std::u16string>{u"c", u"x", u"a", u"b", u"end"}));
}

TEST(ListModelTest, FindStartsAfterTheStartAndWrapsRound)
{
    const ListModel model = Strings({u"Alpha", u"beta", u"alphabet", u"Gamma", u"ALPHA"});
    struct Row {
        const char* name;
        int start;
        const char16_t* text;
        bool exact;
        int expected;
    };
    const Row rows[] = {
        {"prefix from the top", -1, u"alp", false, 0},
        {"prefix after the first", 0, u"ALP", false, 2},
        {"prefix after the last match wraps", 4, u"alp", false, 0},
        {"prefix from the start itself, last", 2, u"alpha", false, 4},
        {"start out of range searches from the top", 17, u"b", false, 1},
        {"exact skips longer items", 0, u"alpha", true, 4},
        {"exact wraps round to the start item", 4, u"ALPHA", true, 0},
        {"exact ignores case", -1, u"GAMMA", true, 3},
        {"the start item comes last", 1, u"BETA", true, 1},
        {"no match", -1, u"delta", false, ListModel::kNone},
        {"an empty prefix matches the next item", 3, u"", false, 4},
    };
    for (const Row& row : rows)
        EXPECT_EQ(model.FindString(row.start, row.text, row.exact), row.expected) << row.name;
    EXPECT_EQ(ListModel(ListModel::Selection::Single, true).FindString(-1, u"a", false), ListModel::kNone);
}

TEST(ListModelTest, FindOnItemDataComparesForEqualityAndWrapsRound)
{
    ListModel model(ListModel::Selection::Single, false);
    for (ULONG_PTR data : {0x10u, 0x20u, 0x10u, 0x30u})
        model.Insert(-1, {u"", data, false});
    struct Row {
        const char* name;
        int start;
        ULONG_PTR key;
        int expected;
    };
    const Row rows[] = {
        {"from the top", -1, 0x10, 0},      {"after the first", 0, 0x10, 2}, {"wraps to the first", 2, 0x10, 0},
        {"the start item last", 3, 0x30, 3}, {"no equal item", -1, 0x11, ListModel::kNone},
    };
    for (const Row& row : rows)
        EXPECT_EQ(model.FindData(row.start, row.key), row.expected) << row.name;
}

TEST(ListModelTest, SingleSelectionKeepsOneItem)
{
    ListModel model = Strings({u"a", u"b", u"c"});
    EXPECT_EQ(model.Current(), ListModel::kNone);
    EXPECT_TRUE(model.SelectOnly(1));
    EXPECT_TRUE(model.SelectOnly(2));
    EXPECT_EQ(model.SelectedItems(), std::vector<int>{2});
    EXPECT_EQ(model.Caret(), 2);
    EXPECT_FALSE(model.SelectOnly(3)) << "out of range";
    EXPECT_FALSE(model.SelectOnly(-2)) << "out of range";
    EXPECT_EQ(model.Current(), 2) << "a failed selection changes nothing";
    EXPECT_TRUE(model.SelectOnly(ListModel::kNone));
    EXPECT_EQ(model.Current(), ListModel::kNone);
}

TEST(ListModelTest, MultipleSelectionTurnsItemsOnAndOff)
{
    ListModel model = Strings({u"a", u"b", u"c", u"d"}, false, ListModel::Selection::Multiple);
    EXPECT_TRUE(model.SetSelected(1, true));
    EXPECT_TRUE(model.SetSelected(3, true));
    EXPECT_EQ(model.SelectedItems(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(model.SetSelected(-1, true));
    EXPECT_EQ(model.SelectedCount(), 4);
    EXPECT_TRUE(model.SetSelected(2, false));
    EXPECT_EQ(model.SelectedItems(), (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(model.SetSelected(4, true));
    EXPECT_TRUE(model.SetSelected(-1, false));
    EXPECT_EQ(model.SelectedCount(), 0);
}

TEST(ListModelTest, ExtendedSelectionSelectsFromTheAnchor)
{
    ListModel model = Strings({u"a", u"b", u"c", u"d", u"e"}, false, ListModel::Selection::Extended);
    model.SelectOnly(3);
    EXPECT_TRUE(model.SelectRange(model.Anchor(), 1));
    EXPECT_EQ(model.SelectedItems(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model.Caret(), 1);
    EXPECT_EQ(model.Anchor(), 3);
    EXPECT_TRUE(model.SelectRange(model.Anchor(), 4));
    EXPECT_EQ(model.SelectedItems(), (std::vector<int>{3, 4}));
}

TEST(ListModelTest, CaretAndSelectionFollowInsertionsAndRemovals)
{
    ListModel model = Strings({u"a", u"b", u"c"});
    model.SelectOnly(1);
    model.Insert(0, {u"new", 0, false});
    EXPECT_EQ(model.Current(), 2);
    EXPECT_EQ(model.Caret(), 2);
    EXPECT_EQ(model.Remove(0), 3);
    EXPECT_EQ(model.Caret(), 1);
    EXPECT_EQ(model.Remove(1), 2);
    EXPECT_EQ(model.Current(), ListModel::kNone) << "the selected item went";
    EXPECT_EQ(model.Caret(), 1) << "the caret stays where the item was";
    EXPECT_EQ(model.Remove(1), 1);
    EXPECT_EQ(model.Caret(), 0) << "the caret stays in the list";
    EXPECT_EQ(model.Remove(5), ListModel::kNone);
}

// Removals from the middle and insertions after them keep every item with
// its own data and selection, whatever order the items were added in.
TEST(ListModelTest, ItemsKeepTheirDataAndSelectionThroughRemovalsAndInsertions)
{
    ListModel model(ListModel::Selection::Multiple, true);
    const char16_t* added[] = {u"m", u"c", u"x", u"a", u"q", u"f"};
    for (const char16_t* text : added)
        model.AddSorted({text, static_cast<ULONG_PTR>(text[0]), false}, IgnoringCase(model));
    model.SetSelected(model.FindString(-1, u"q", true), true);
    struct Row {
        const char* name;
        std::function<void()> change;
        std::vector<std::u16string> texts;
    } rows[] = {
        {"sorted", [] {}, {u"a", u"c", u"f", u"m", u"q", u"x"}},
        {"the first added removed", [&] { model.Remove(3); }, {u"a", u"c", u"f", u"q", u"x"}},
        {"the middle removed", [&] { model.Remove(1); }, {u"a", u"f", u"q", u"x"}},
        {"inserted at 1", [&] { model.Insert(1, {u"b", u'b', false}); }, {u"a", u"b", u"f", u"q", u"x"}},
        {"the last removed", [&] { model.Remove(4); }, {u"a", u"b", u"f", u"q"}},
        {"added sorted after the removals", [&] { model.AddSorted({u"g", u'g', false}, IgnoringCase(model)); },
         {u"a", u"b", u"f", u"g", u"q"}},
    };
    for (const Row& row : rows) {
        row.change();
        EXPECT_EQ(Texts(model), row.texts) << row.name;
        for (int i = 0; i < model.Count(); ++i)
            EXPECT_EQ(model.At(i).data, model.At(i).text[0]) << row.name << ": item " << i;
        EXPECT_EQ(model.SelectedItems(), std::vector<int>{model.FindString(-1, u"q", true)}) << row.name;
    }
}

}  // namespace
}  // namespace ce::test
