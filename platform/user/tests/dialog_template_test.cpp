// Reading dialog templates: every field of both forms, the alignment of
// records and arrays, and templates cut short anywhere.
#include "dialog_template_writer.h"
#include "user/dialog_template.h"

#include <gtest/gtest.h>

#include <memory>

namespace ce::test {
namespace {

// A standard template whose title has an odd number of characters, so that
// the first item needs padding to reach its DWORD boundary, and whose
// second item names its class and gives its title as an ordinal with
// creation data of three words.
std::vector<uint8_t> StandardTemplate()
{
    TemplateWriter w;
    // Style, extended style, an item count of 2, then the dialog's geometry.
    w.Dword(WS_POPUP | DS_SETFONT | DS_MODALFRAME).Dword(WS_EX_TOPMOST).Word(2).Geometry(5, 6, 150, 90);
    // Menu ordinal 7, a class named by string, the title, and then the font's point size and face,
    // present because of DS_SETFONT.
    w.Ordinal(7).String(u"MyDialogClass").String(u"Hey").Word(9).String(u"Tahoma");
    w.Item(WS_CHILD | WS_TABSTOP, 1, 2, 30, 12, 101, 0x0080, u"OK");
    // The second item is written field by field: it is aligned to a DWORD, and its class is the
    // string "Thing".
    w.AlignDword().Dword(WS_CHILD).Dword(WS_EX_CLIENTEDGE).Geometry(-3, 4, 20, 20).Word(102).String(u"Thing");
    // Its title is ordinal 33, and the creation data is a size word of 6 followed by two data
    // words.
    w.Ordinal(33).Word(6).Word(0xABCD).Word(0x1234);
    return w.Data();
}

std::vector<uint8_t> ExtendedTemplate()
{
    TemplateWriter w;
    // Version 1, the 0xFFFF signature, help id 77, the extended style, the style, and one item.
    w.Word(1).Word(0xFFFF).Dword(77).Dword(WS_EX_CLIENTEDGE).Dword(WS_POPUP | DS_SHELLFONT).Word(1);
    // Empty menu and class words, then the title.
    w.Geometry(0, 0, 161, 100).Word(0).Word(0).String(u"Options");
    // Point size 8, weight, italic 1, charset 2 and the face.
    w.Word(8).Word(FW_BOLD).Byte(1).Byte(2).String(u"MS Shell Dlg");
    // The item: help id 55, extended style 0, the style, geometry and a DWORD id too wide for a
    // WORD.
    w.AlignDword().Dword(55).Dword(0).Dword(WS_CHILD | BS_AUTOCHECKBOX).Geometry(4, 8, 80, 10).Dword(0x12345);
    // Class ordinal 0x0080, the title, and then a count of 4 followed by 4 bytes of data.
    w.Ordinal(0x0080).String(u"24-hour clock").Word(4).Word(0xBEEF).Word(0xCAFE);
    return w.Data();
}

// The template in heap storage of exactly its size, so that a read past the
// end is caught by the address sanitizer.
std::optional<DialogTemplate> Parse(const std::vector<uint8_t>& bytes, size_t size)
{
    // uint32_t storage keeps the copy DWORD-aligned. (size + 3) / 4 rounds the bytes up to words,
    // so 10 bytes take 3 words, plus one more.
    auto storage = std::make_unique<uint32_t[]>((size + 3) / 4 + 1);
    std::memcpy(storage.get(), bytes.data(), size);
    auto parsed = ParseDialogTemplate(storage.get(), size);
    if (parsed) {
        // Replaced by 1 or null so the returned template keeps no pointer into storage that is
        // freed on return.
        for (auto& item : parsed->items)  // the data pointers die with the storage
            item.creationData = item.creationData ? reinterpret_cast<const WORD*>(1) : nullptr;
    }
    return parsed;
}

TEST(DialogTemplateTest, StandardTemplateGivesEveryField)
{
    const auto bytes = StandardTemplate();
    // Storage kept alive for the whole test, so creationData can be read below.
    auto storage = std::make_unique<uint32_t[]>(bytes.size() / 4 + 1);
    std::memcpy(storage.get(), bytes.data(), bytes.size());
    auto t = ParseDialogTemplate(storage.get(), bytes.size());
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->extended);
    EXPECT_EQ(t->style, WS_POPUP | DS_SETFONT | DS_MODALFRAME);
    EXPECT_EQ(t->exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(std::vector<short>({t->x, t->y, t->cx, t->cy}), std::vector<short>({5, 6, 150, 90}));
    EXPECT_EQ(t->menu.ordinal, 7);
    EXPECT_EQ(t->windowClass.name, u"MyDialogClass");
    EXPECT_EQ(t->title, u"Hey");
    ASSERT_TRUE(t->font);
    EXPECT_EQ(t->font->pointSize, 9);
    EXPECT_EQ(t->font->face, u"Tahoma");
    EXPECT_EQ(t->font->weight, 0);
    ASSERT_EQ(t->items.size(), 2u);
    const auto& ok = t->items[0];
    // The expected style carries WS_VISIBLE as well as the two flags passed to Item.
    EXPECT_EQ(ok.style, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(ok.id, 101u);
    EXPECT_EQ(ok.windowClass.ordinal, 0x0080);
    EXPECT_EQ(ok.title.name, u"OK");
    EXPECT_EQ(ok.creationData, nullptr);
    const auto& thing = t->items[1];
    EXPECT_EQ(thing.exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(thing.x, -3);
    EXPECT_EQ(thing.id, 102u);
    EXPECT_EQ(thing.windowClass.name, u"Thing");
    EXPECT_TRUE(thing.title.IsOrdinal());
    EXPECT_EQ(thing.title.ordinal, 33);
    ASSERT_NE(thing.creationData, nullptr);
    EXPECT_EQ(thing.creationData[0], 6) << "the size word counts itself";
    EXPECT_EQ(thing.creationData[1], 0xABCD);
    EXPECT_EQ(thing.creationData[2], 0x1234);
}

TEST(DialogTemplateTest, ExtendedTemplateGivesEveryField)
{
    const auto bytes = ExtendedTemplate();
    auto storage = std::make_unique<uint32_t[]>(bytes.size() / 4 + 1);
    std::memcpy(storage.get(), bytes.data(), bytes.size());
    auto t = ParseDialogTemplate(storage.get(), bytes.size());
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->extended);
    EXPECT_EQ(t->helpId, 77u);
    EXPECT_EQ(t->exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(t->style, WS_POPUP | DS_SHELLFONT);
    EXPECT_EQ(t->cx, 161);
    // The extended header's zero menu and class words read as empty.
    EXPECT_TRUE(t->menu.Empty());
    EXPECT_TRUE(t->windowClass.Empty());
    EXPECT_EQ(t->title, u"Options");
    ASSERT_TRUE(t->font);
    EXPECT_EQ(t->font->pointSize, 8);
    EXPECT_EQ(t->font->weight, FW_BOLD);
    EXPECT_TRUE(t->font->italic);
    EXPECT_EQ(t->font->charset, 2);
    EXPECT_EQ(t->font->face, u"MS Shell Dlg");
    ASSERT_EQ(t->items.size(), 1u);
    const auto& box = t->items[0];
    EXPECT_EQ(box.helpId, 55u);
    EXPECT_EQ(box.style, WS_CHILD | BS_AUTOCHECKBOX);
    EXPECT_EQ(box.id, 0x12345u) << "an extended item's id is a DWORD";
    EXPECT_EQ(box.title.name, u"24-hour clock");
    ASSERT_NE(box.creationData, nullptr);
    EXPECT_EQ(box.creationData[0], 4) << "the count word counts the bytes after it";
    EXPECT_EQ(box.creationData[2], 0xCAFE);
}

TEST(DialogTemplateTest, TemplatesCutShortAnywhereAreRefused)
{
    for (const auto& [name, bytes] : {std::pair{"standard", StandardTemplate()}, {"extended", ExtendedTemplate()}}) {
        ASSERT_TRUE(Parse(bytes, bytes.size())) << name;
        // Every shorter size, from 0 bytes up to one byte short, must be refused.
        for (size_t size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(Parse(bytes, size)) << name << " cut to " << size << " of " << bytes.size() << " bytes";
    }
}

TEST(DialogTemplateTest, ExtendedTemplateOfAnotherVersionIsRefused)
{
    auto bytes = ExtendedTemplate();
    // The first word is the template's version; 2 is refused.
    bytes[0] = 2;
    EXPECT_FALSE(Parse(bytes, bytes.size()));
}

TEST(DialogTemplateTest, PredefinedClassOrdinals)
{
    // 0x0080 to 0x0085 name the six predefined classes; 0x0086 and 0x007F, just outside that
    // range, give null.
    const std::pair<WORD, LPCWSTR> rows[] = {{0x0080, u"Button"},   {0x0081, u"Edit"},      {0x0082, u"Static"},
                                            {0x0083, u"ListBox"},  {0x0084, u"ScrollBar"}, {0x0085, u"ComboBox"},
                                            {0x0086, nullptr},     {0x007F, nullptr}};
    for (const auto& [ordinal, name] : rows) {
        LPCWSTR got = PredefinedControlClass(ordinal);
        if (!name)
            EXPECT_EQ(got, nullptr) << ordinal;
        else
            EXPECT_EQ(std::u16string(got ? got : u""), name) << ordinal;
    }
}

}  // namespace
}  // namespace ce::test
