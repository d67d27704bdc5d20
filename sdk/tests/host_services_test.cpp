#include <VantoroPlugin.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Plugins see nothing of the host but the pointer to its table.
static_assert(sizeof(CVantoro) == sizeof(void*));

// Records which service ran and with which plugin, as a host would see it.
class RecordingHost final : public CVantoro {
public:
    std::string called;
    CVantoroPlugin* plugin = nullptr;

    void OpenPluginDataKey(CVantoroPlugin* p, HKEY* key) override
    {
        Record("OpenPluginDataKey", p);
        *key = nullptr;
    }
    void BuildNodesDone(CVantoroPlugin* p, CVantoroNode*, INT) override { Record("BuildNodesDone", p); }
    void RequestBuildNodes(CVantoroPlugin* p) override { Record("RequestBuildNodes", p); }
    void ClosePanel(CVantoroPlugin* p) override { Record("ClosePanel", p); }
    void CopyBackground(CVantoroPlugin* p, HDC, const INT*) override { Record("CopyBackground", p); }
    void Activate(LPARAM) override { Record("Activate", nullptr); }

private:
    void Record(const char* name, CVantoroPlugin* p)
    {
        called = name;
        plugin = p;
    }
};

// A module written in another language sees the host only as a pointer to a
// table of functions that take the host pointer first. Call every slot that
// way and check that it reaches the service of that slot.
template <typename Fn>
Fn Slot(CVantoro* host, int slot)
{
    void** table = *reinterpret_cast<void***>(host);
    return reinterpret_cast<Fn>(table[slot]);
}

TEST(HostServicesTest, TableSlotsReachTheirServices)
{
    RecordingHost recording;
    CVantoro* host = &recording;
    CVantoroPlugin plugin{};
    HKEY key = reinterpret_cast<HKEY>(1);
    const INT area[4] = {1, 2, 3, 4};

    struct Row {
        int slot;
        const char* service;
        void (*call)(CVantoro*, CVantoroPlugin*, HKEY*, const INT*);
    };
    const Row rows[] = {
        {0, "OpenPluginDataKey",
         [](CVantoro* h, CVantoroPlugin* p, HKEY* k, const INT*) {
             Slot<void (*)(CVantoro*, CVantoroPlugin*, HKEY*)>(h, 0)(h, p, k);
         }},
        {1, "BuildNodesDone",
         [](CVantoro* h, CVantoroPlugin* p, HKEY*, const INT*) {
             Slot<void (*)(CVantoro*, CVantoroPlugin*, CVantoroNode*, INT)>(h, 1)(h, p, nullptr, 0);
         }},
        {2, "RequestBuildNodes",
         [](CVantoro* h, CVantoroPlugin* p, HKEY*, const INT*) {
             Slot<void (*)(CVantoro*, CVantoroPlugin*)>(h, 2)(h, p);
         }},
        {3, "ClosePanel",
         [](CVantoro* h, CVantoroPlugin* p, HKEY*, const INT*) {
             Slot<void (*)(CVantoro*, CVantoroPlugin*)>(h, 3)(h, p);
         }},
        {4, "CopyBackground",
         [](CVantoro* h, CVantoroPlugin* p, HKEY*, const INT* a) {
             Slot<void (*)(CVantoro*, CVantoroPlugin*, HDC, const INT*)>(h, 4)(h, p, nullptr, a);
         }},
        {5, "Activate",
         [](CVantoro* h, CVantoroPlugin*, HKEY*, const INT*) { Slot<void (*)(CVantoro*, LPARAM)>(h, 5)(h, 0); }},
    };
    for (const Row& row : rows) {
        recording.called.clear();
        recording.plugin = nullptr;
        row.call(host, &plugin, &key, area);
        EXPECT_EQ(recording.called, row.service) << "slot " << row.slot;
        // Activate takes no plugin; every other service gets the caller's.
        EXPECT_EQ(recording.plugin, row.slot == 5 ? nullptr : &plugin) << "slot " << row.slot;
    }
    EXPECT_EQ(key, nullptr) << "OpenPluginDataKey did not write through the key pointer";
}

TEST(BuildNodeCancelTest, RaisedFlagReadsAsCancelled)
{
    RecordingHost host;
    BuildNodeCancel cancel{&host, 0};
    EXPECT_FALSE(IsBuildNodeCancelled(&cancel));
    RaiseBuildNodeCancelled(&cancel);
    EXPECT_TRUE(IsBuildNodeCancelled(&cancel));
    EXPECT_EQ(cancel.Cancelled, 1);
}

}  // namespace
