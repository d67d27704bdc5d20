// Registry speed, each against a baseline measured in the same run:
// - reading a DWORD from an open key, against a std::map lookup by name;
// - opening (and closing) a key five names below HKEY_CURRENT_USER, against
//   walking the same names down an in-memory tree;
// - renumbering 100 item keys (4 values and an empty "Data" subkey each) by
//   copying every key to a temporary name and back, deleting the old trees,
//   as the settings applet does; against the same edits of an in-memory tree.
#include <ce/ce.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 100;

std::u16string Number(int value)
{
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A fresh device for the benchmarks, removed at exit.
struct Device {
    Device()
    {
        char pattern[] = "/tmp/ce-registry-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
        setenv("CEDEV_DEVICE", pattern, 1);
    }
    ~Device() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void BM_RegQueryValueDword(benchmark::State& state)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegistrySetDWORD(key, nullptr, u"TabSize", 2);
    for (auto _ : state) {
        DWORD value = 0, size = sizeof(value);
        RegQueryValueExW(key, u"TabSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
}

void BM_MapLookupBaseline(benchmark::State& state)
{
    std::map<std::u16string, DWORD> values = {{u"AutoClose", 1}, {u"Disabled", 0}, {u"TabSize", 2}};
    for (auto _ : state) {
        const char16_t* name = u"TabSize";
        benchmark::DoNotOptimize(name);
        DWORD value = values.find(name)->second;
        benchmark::DoNotOptimize(value);
    }
}

// The applet's two tree operations, built on the public calls only.
void CopyKeyTree(HKEY source, HKEY parent, const std::u16string& name)
{
    DWORD subKeys = 0, maxValue = 0;
    RegQueryInfoKeyW(source, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, &maxValue,
                     nullptr, nullptr);
    HKEY copy = nullptr;
    RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &copy, nullptr);
    std::vector<BYTE> data(maxValue + 1);
    WCHAR valueName[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = MAX_PATH, size = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(source, index, valueName, &nameSize, nullptr, &type, data.data(), &size))
            break;
        RegSetValueExW(copy, valueName, 0, type, data.data(), size);
    }
    for (DWORD index = subKeys; index-- > 0;) {
        WCHAR childName[MAX_PATH];
        DWORD nameSize = MAX_PATH;
        HKEY child = nullptr;
        if (RegEnumKeyExW(source, index, childName, &nameSize, nullptr, nullptr, nullptr, nullptr) ||
            RegOpenKeyExW(source, childName, 0, KEY_READ, &child))
            continue;
        CopyKeyTree(child, copy, childName);
        RegCloseKey(child);
    }
    RegCloseKey(copy);
}

void DeleteKeyTree(HKEY parent, const std::u16string& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key))
        return;
    WCHAR childName[MAX_PATH];
    for (DWORD index = 0;;) {
        DWORD nameSize = MAX_PATH;
        if (RegEnumKeyExW(key, index, childName, &nameSize, nullptr, nullptr, nullptr, nullptr))
            break;
        if (RegDeleteKeyW(key, childName))
            ++index;
    }
    RegCloseKey(key);
    RegDeleteKeyW(parent, name.c_str());
}

void MoveItem(HKEY items, const std::u16string& from, const std::u16string& to, bool setColor)
{
    HKEY key = nullptr;
    RegOpenKeyExW(items, from.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (setColor)
        RegistrySetDWORD(key, nullptr, u"Color", 0x00336699);
    CopyKeyTree(key, items, to);
    RegCloseKey(key);
    DeleteKeyTree(items, from);
}

void BM_RenumberItems(benchmark::State& state)
{
    HKEY items = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro\\Items", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &items,
                    nullptr);
    for (int i = 0; i < kItems; ++i) {
        HKEY item = nullptr, data = nullptr;
        RegCreateKeyExW(items, Number(i).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &item, nullptr);
        const char16_t name[] = u"Clock plugin";
        const char16_t assembly[] = u"clock.dll";
        RegSetValueExW(item, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name));
        RegSetValueExW(item, u"Assembly", 0, REG_SZ, reinterpret_cast<const BYTE*>(assembly), sizeof(assembly));
        RegistrySetDWORD(item, nullptr, u"PluginId", static_cast<DWORD>(i));
        RegistrySetDWORD(item, nullptr, u"Color", 0x00FF0000);
        RegCreateKeyExW(item, u"Data", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &data, nullptr);
        RegCloseKey(data);
        RegCloseKey(item);
    }
    // Each pass ends with the items under 0..99 again, so passes repeat.
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i)
            MoveItem(items, Number(i), u"_" + Number(i), true);
        for (int i = 0; i < kItems; ++i)
            MoveItem(items, u"_" + Number(i), Number(i), false);
    }
    RegCloseKey(items);
}

struct MemoryKey {
    std::map<std::u16string, std::vector<BYTE>> values;
    std::map<std::u16string, MemoryKey> children;
};

void BM_RenumberInMemoryBaseline(benchmark::State& state)
{
    MemoryKey items;
    for (int i = 0; i < kItems; ++i) {
        MemoryKey& item = items.children[Number(i)];
        for (const char16_t* name : {u"Name", u"Assembly", u"PluginId", u"Color"})
            item.values[name] = std::vector<BYTE>(24, 1);
        item.children[u"Data"];
    }
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < kItems; ++i) {
                std::u16string from = pass == 0 ? Number(i) : u"_" + Number(i);
                std::u16string to = pass == 0 ? u"_" + Number(i) : Number(i);
                MemoryKey copy = items.children[from];
                items.children.erase(from);
                items.children[to] = std::move(copy);
            }
        }
        benchmark::ClobberMemory();
    }
}

const char16_t* const kItemPath[] = {u"ControlPanel", u"Vantoro", u"Items", u"7", u"Data"};

void BM_RegOpenKeyPath(benchmark::State& state)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro\\Items\\7\\Data", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    RegCloseKey(key);
    for (auto _ : state) {
        RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro\\Items\\7\\Data", 0, KEY_READ, &key);
        benchmark::DoNotOptimize(key);
        RegCloseKey(key);
    }
}

void BM_OpenInMemoryBaseline(benchmark::State& state)
{
    MemoryKey root;
    MemoryKey* level = &root;
    for (const char16_t* name : kItemPath)
        level = &level->children[name];
    for (auto _ : state) {
        const MemoryKey* key = &root;
        for (const char16_t* name : kItemPath)
            key = &key->children.find(name)->second;
        benchmark::DoNotOptimize(key);
    }
}

BENCHMARK(BM_RegQueryValueDword)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapLookupBaseline)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RegOpenKeyPath)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenInMemoryBaseline)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenumberItems)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenumberInMemoryBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the medians so that main can print each result against its baseline.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double Scale(benchmark::TimeUnit unit)
    {
        return unit == benchmark::kMillisecond ? 1e6 : unit == benchmark::kMicrosecond ? 1e3 : 1.0;
    }
    std::map<std::string, double> medians;  // nanoseconds
};

void PrintRatio(const MedianReporter& reporter, const char* what, const char* measured, const char* baseline,
                double targetNs)
{
    auto m = reporter.medians.find(measured);
    auto b = reporter.medians.find(baseline);
    if (m == reporter.medians.end() || b == reporter.medians.end())
        return;
    std::printf("%s: median %.3f us, baseline %.3f us, ratio %.1f, target <= %.0f us: %s\n", what, m->second / 1e3,
                b->second / 1e3, m->second / b->second, targetNs / 1e3, m->second <= targetNs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    Device device;
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "RegQueryValueExW DWORD vs std::map lookup", "BM_RegQueryValueDword",
               "BM_MapLookupBaseline", 5e3);
    PrintRatio(reporter, "RegOpenKeyExW of a 5-name path vs in-memory walk", "BM_RegOpenKeyPath",
               "BM_OpenInMemoryBaseline", 5e3);
    PrintRatio(reporter, "renumber 100 items twice vs in-memory copy", "BM_RenumberItems",
               "BM_RenumberInMemoryBaseline", 100e6);
    benchmark::Shutdown();
    return 0;
}
