// The pictures page on a temporary device: the pictures it shows, in which
// order, what the soft keys change, and when the pictures are freed.
#include "../../common/tests/sample_plugin_fixture.h"

#include "user/tests/device_fixture.h"

#include <sys/stat.h>

#include <chrono>

namespace {

// The same value name the plugin keeps its order under.
constexpr const WCHAR* kSortOrder = u"SortOrder";

struct PictureFile {
    const char* sample;  // one of the generated samples
    const char* name;    // its name on the device
    int ageHours;        // how long ago it was written
};

// Every order differs from the others: names ascending, the newest first,
// the largest first (the samples' sizes come from the generator).
constexpr PictureFile kFiles[] = {
    {"Tiles", "a-tiles.png", 2},
    {"Night", "b-night.PNG", 3},
    {"Mountains", "C-mountains.png", 1},
};

// Mirrors the plugin's titles, the name up to its last dot; widening one char at a time holds only
// for the ASCII names used here.
std::u16string TitleOf(const PictureFile& file)
{
    const std::string name = file.name;
    const std::string stem = name.substr(0, name.rfind('.'));
    return std::u16string(stem.begin(), stem.end());
}

uintmax_t SizeOf(const PictureFile& file)
{
    return std::filesystem::file_size(std::string(SAMPLE_PICTURES_DIR "/") + file.sample + ".png");
}

// Whether an icon leaves a white square white.
bool IsClear(HICON icon)
{
    // Draws the icon on a 64 x 64 white square and samples every third pixel (22 x 22 points); an
    // icon that cannot be drawn does not count as clear.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, 64, 64};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const bool drawn = DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    bool white = true;
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3)
            white = white && GetPixel(dc, x, y) == RGB(255, 255, 255);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn && white;
}

class PicturesPluginTest : public SamplePluginTest {
protected:
    void SetUp() override
    {
        // Installs and loads the module first, then fills the device's pictures folder.
        Load(PICTURES_MODULE_PATH, "pictures.dll");
        const std::filesystem::path folder = Fs() / "My Documents/My Pictures";
        std::filesystem::create_directories(folder);
        const auto now = std::filesystem::file_time_type::clock::now();
        for (const PictureFile& file : kFiles) {
            const std::filesystem::path path = folder / file.name;
            std::filesystem::copy_file(std::string(SAMPLE_PICTURES_DIR "/") + file.sample + ".png", path);
            // Ages 2, 3 and 1 hours make the newest-first order C-mountains, a-tiles, b-night.
            std::filesystem::last_write_time(path, now - std::chrono::hours(file.ageHours));
        }
        // A non-picture file that must not appear, so every build shows three titles.
        std::ofstream(folder / "notes.txt") << "not a picture";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(Fs() / "My Documents");
        SamplePluginTest::TearDown();
    }

    // Computes the expected titles apart from the plugin: order 1 by age ascending, order 2 by
    // sample file size descending, anything else keeps kFiles.
    static std::vector<std::u16string> Ordered(DWORD order)
    {
        std::vector<PictureFile> files(std::begin(kFiles), std::end(kFiles));
        std::stable_sort(files.begin(), files.end(), [order](const PictureFile& a, const PictureFile& b) {
            if (order == 1)
                return a.ageHours < b.ageHours;
            if (order == 2)
                return SizeOf(a) > SizeOf(b);
            // With no element less than another, stable_sort keeps kFiles' order, which is by name
            // ignoring case.
            return false;  // kFiles is by name
        });
        std::vector<std::u16string> titles;
        for (const PictureFile& file : files)
            titles.push_back(TitleOf(file));
        return titles;
    }
};

TEST_F(PicturesPluginTest, EachPictureInItsCellKeepingItsShape)
{
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    ASSERT_EQ(Titles(first), Ordered(0));
    EXPECT_EQ(build.count, 3);
    // The three samples' pixel sizes in by-name order: Tiles, Night, Mountains, as make_samples
    // draws them.
    const std::vector<std::pair<int, int>> sizes = {{96, 128}, {120, 160}, {200, 120}};
    const auto nodes = Chain(first);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nodes[i]->Picture, nullptr);
        BITMAP bitmap{};
        // A live bitmap makes GetObjectW fill the whole BITMAP and return its size.
        ASSERT_EQ(GetObjectW(nodes[i]->Picture, sizeof(bitmap), &bitmap), static_cast<int>(sizeof(bitmap)));
        EXPECT_EQ(bitmap.bmWidth, sizes[i].first);
        EXPECT_EQ(bitmap.bmHeight, sizes[i].second);
        EXPECT_EQ(nodes[i]->KeepAspect, 1);
        EXPECT_TRUE(IsClear(nodes[i]->Icon)) << "no icon over the picture";
        EXPECT_TRUE(std::u16string(nodes[i]->Subtitle)
                        .starts_with(Decimal(sizes[i].first) + u" x " + Decimal(sizes[i].second) + u", "));
    }
    EXPECT_EQ(plugin->DrawNode, nullptr) << "the host draws the pictures";
}

// A FIFO named like a picture would hold the build in open() for ever,
// and with it the host's page switch; the build passes over it.
TEST_F(PicturesPluginTest, AFifoNamedLikeAPictureDoesNotHoldTheBuild)
{
    const std::filesystem::path fifo = Fs() / "My Documents/My Pictures/d-pipe.png";
    // The expected titles remain the three pictures, so the FIFO shows up in no node.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    EXPECT_EQ(Titles(build.Run(plugin)), Ordered(0));
    Destroy(plugin);
}

struct OrderRow {
    const char* name;
    DWORD stored;          // the "Data" key's SortOrder at creation
    DWORD shown;           // the order of the first build
    const char16_t* label;  // the first soft key
};

TEST_F(PicturesPluginTest, TheFirstSoftKeyTurnsThroughTheOrdersAndKeepsTheChoice)
{
    // A stored 7 is out of range and shows by name with the by-name label.
    const OrderRow rows[] = {
        {"by name", 0, 0, u"By date"},
        {"by date", 1, 1, u"By size"},
        {"by size", 2, 2, u"By name"},
        {"unknown order", 7, 0, u"By date"},
    };
    // The table proves nothing unless the three expected orders differ.
    ASSERT_NE(Ordered(0), Ordered(1));
    ASSERT_NE(Ordered(0), Ordered(2)) << "the samples' sizes no longer tell the orders apart";
    ASSERT_NE(Ordered(1), Ordered(2));
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared per row, so Services holds only this row's calls.
        host_.calls.clear();
        CVantoroPlugin* plugin = Create(0, {Number(kSortOrder, row.stored)});
        BuildCall build;
        EXPECT_EQ(Titles(build.Run(plugin)), Ordered(row.shown));
        SoftKey keys[2] = {};
        plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
        EXPECT_EQ(std::u16string(keys[0].Label), row.label);
        EXPECT_EQ(std::u16string(keys[1].Label), u"Close");

        // The first soft key, which turns the order.
        plugin->SoftKeyCommand(plugin, nullptr, 1);
        // For the "by size" row, (2 + 1) % 3 gives 0, by name.
        const DWORD next = (row.shown + 1) % 3;
        // DataNumber gives 0xFFFFFFFF when the value is missing.
        EXPECT_EQ(DataNumber(kSortOrder), next);
        EXPECT_EQ(host_.Services(), (std::vector<std::string>{"OpenPluginDataKey", "RequestBuildNodes"}));
        BuildCall rebuild;
        EXPECT_EQ(Titles(rebuild.Run(plugin)), Ordered(next));
        plugin->SoftKeyCommand(plugin, nullptr, 0);
        EXPECT_EQ(host_.Services().back(), "ClosePanel");
        Destroy(plugin);
    }
}

TEST_F(PicturesPluginTest, ReleasingAListFreesItsPicturesAndThoseOfOlderLists)
{
    CVantoroPlugin* plugin = Create(0);
    BuildCall older, shown, newer;
    const CVantoroNode* a = older.Run(plugin);
    const CVantoroNode* b = shown.Run(plugin);
    const CVantoroNode* c = newer.Run(plugin);
    ASSERT_TRUE(a && b && c);
    const HBITMAP pictures[] = {a->Picture, b->Picture, c->Picture};
    // Releases the middle list of three.
    plugin->ReleaseNodes(plugin, const_cast<CVantoroNode*>(b), 0);
    BITMAP bitmap{};
    EXPECT_EQ(GetObjectW(pictures[0], sizeof(bitmap), &bitmap), 0) << "an older list goes too";
    EXPECT_EQ(GetObjectW(pictures[1], sizeof(bitmap), &bitmap), 0) << "the released list";
    EXPECT_NE(GetObjectW(pictures[2], sizeof(bitmap), &bitmap), 0) << "a newer list may be on its way";
    // The newest list's nodes are still readable; its first node by name is a-tiles.
    EXPECT_EQ(std::u16string(c->Title), u"a-tiles");
    plugin->ReleaseNodes(plugin, const_cast<CVantoroNode*>(b), 0);  // released twice: nothing more happens
    EXPECT_NE(GetObjectW(pictures[2], sizeof(bitmap), &bitmap), 0);
    Destroy(plugin);
    // Destroying the instance frees the newest list as well.
    EXPECT_EQ(GetObjectW(pictures[2], sizeof(bitmap), &bitmap), 0) << "the instance frees what is left";
}

TEST_F(PicturesPluginTest, CancelledBuildHandsNothing)
{
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    // Cancelled before the build starts: nothing is handed out and count is 0.
    RaiseBuildNodeCancelled(&build.cancel);
    EXPECT_EQ(build.Run(plugin), nullptr);
    EXPECT_EQ(build.count, 0);

    // A build cancelled from another thread while it decodes ends early or
    // whole; a list it hands out is a whole one.
    struct Race {
        BuildCall call;
        CVantoroPlugin* plugin;
    } race{{}, plugin};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID self) -> DWORD {
            auto* r = static_cast<Race*>(self);
            r->call.Run(r->plugin);
            return 0;
        },
        &race, 0, nullptr);
    // The flag may be raised at any point of the other thread's build, so either outcome must be
    // whole.
    RaiseBuildNodeCancelled(&race.call.cancel);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // Zero for a build stopped early, three for one that finished before it saw the flag.
    EXPECT_TRUE(race.call.count == 0 || race.call.count == 3) << race.call.count;
}

}  // namespace
