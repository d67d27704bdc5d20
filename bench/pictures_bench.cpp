// The pictures page's build of 100 pictures: the plugin's BuildNodes and the
// release of its list, against the baseline of decoding and freeing the same
// 100 files with SHLoadImageFile alone. pictures_per_s is the page's
// throughput.
#include "bench_device.h"
#include "bench_support.h"

#include "server/device_server.h"

#include <VantoroPlugin.h>
#include <ce/ce.h>
#include <ce/cedev.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPictures = 100;
const char* const kSamples[] = {"Sunset", "Mountains", "Meadow", "Night", "Tiles"};

// A host whose services do nothing; the build calls none of them.
class QuietHost final : public CVantoro {
public:
    void OpenPluginDataKey(CVantoroPlugin*, HKEY* key) override { *key = nullptr; }
    void BuildNodesDone(CVantoroPlugin*, CVantoroNode*, INT) override {}
    void RequestBuildNodes(CVantoroPlugin*) override {}
    void ClosePanel(CVantoroPlugin*) override {}
    void CopyBackground(CVantoroPlugin*, HDC, const INT*) override {}
    void Activate(LPARAM) override {}
};

// A running device with 100 pictures and the module, for the whole run.
class PictureDevice {
public:
    PictureDevice()
    {
        const std::filesystem::path pictures = device_.path / "fs/My Documents/My Pictures";
        std::filesystem::create_directories(pictures);
        for (int i = 0; i < kPictures; ++i) {
            const std::string sample = kSamples[i % 5];
            const std::string name = "picture" + std::to_string(1000 + i) + ".png";
            std::filesystem::copy_file(SAMPLE_PICTURES_DIR "/" + sample + ".png", pictures / name);
            paths.push_back(u"\\my documents\\my pictures\\" + std::u16string(name.begin(), name.end()));
        }
        std::filesystem::copy_file(PICTURES_MODULE_PATH, device_.path / "fs/pictures.dll");
    }

    std::vector<std::u16string> paths;

private:
    bench::Device device_{"cedev-bench", 240, 320};
};

void BM_PicturesPage(benchmark::State& state)
{
    PictureDevice device;
    HMODULE module = LoadLibraryW(u"\\pictures.dll");
    auto create = reinterpret_cast<PFN_CreatePluginInstance>(GetProcAddressW(module, kCreatePluginInstanceExport));
    auto destroy = reinterpret_cast<PFN_DestroyPluginInstance>(GetProcAddressW(module, kDestroyPluginInstanceExport));
    QuietHost host;
    CVantoroPlugin* plugin = nullptr;
    create(&host, 0, &plugin, nullptr, 60, 53);

    double subject = 0, baseline = 0;
    for (auto _ : state) {
        subject += bench::Nanoseconds([&] {
            BuildNodeCancel cancel{&host, 0};
            INT count = 0, cellWidth = 60, cellHeight = 53;
            CVantoroNode* first = plugin->BuildNodes(plugin, &cancel, &count, &cellWidth, &cellHeight, 224, 117);
            if (count != kPictures)
                state.SkipWithError("the page did not show every picture");
            plugin->ReleaseNodes(plugin, first, 0);
        });
        baseline += bench::Nanoseconds([&] {
            for (const std::u16string& path : device.paths)
                DeleteObject(SHLoadImageFile(path.c_str()));
        });
    }
    bench::Report(state, subject, baseline);
    // Pictures per second of the page's own time, not of the loop with its baseline.
    state.counters["pictures_per_s"] = subject > 0 ? 1e9 * kPictures * state.iterations() / subject : 0;
    destroy(plugin);
    ::operator delete(plugin);
    FreeLibrary(module);
}
BENCHMARK(BM_PicturesPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
