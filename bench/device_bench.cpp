// The device as a tool meets it, each against a baseline measured in the same
// run and reported as the counter "ratio" (subject time / baseline time):
// - device start: cedevd started on a fresh directory until it says "ready"
//   (the shell is composed by then), against starting /bin/true and reaping
//   it (target: ratio <= 20);
// - screenshot of a 480 x 640 screen: the composed screen read and encoded
//   as PNG the way `cedev screenshot` does, against libpng alone encoding the
//   same pixels, already widened to 8-bit RGB (target: ratio <= 1.5);
// - the window dump with 200 windows on the device: `cedev ui --json` run
//   whole, against `cedev ps` run whole on the same device (target: ratio <=
//   5).
#include "cli/png_writer.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "child_process.h"
#include <png.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::Clock;
using bench::Nanoseconds;
using bench::ReadReady;
using bench::Report;
using bench::Spawn;

std::filesystem::path TempDirectory()
{
    char pattern[] = "/tmp/ce-device-bench-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    return pattern;
}

void BM_DeviceStart(benchmark::State& state)
{
    double subject = 0, baseline = 0;
    for (auto _ : state) {
        const auto dir = TempDirectory();
        int output = -1;
        pid_t server = 0;
        subject += Nanoseconds([&] {
            server = Spawn({CEDEVD_PATH, "--device", dir.string(), "--screen", "240x320", "--headless"}, &output);
            if (!ReadReady(output))
                state.SkipWithError("cedevd did not start");
        });
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        close(output);
        std::filesystem::remove_all(dir);
        baseline += Nanoseconds([&] {
            pid_t child = Spawn({"/bin/true"}, &output);
            waitpid(child, nullptr, 0);
        });
        close(output);
    }
    Report(state, subject, baseline);
}
BENCHMARK(BM_DeviceStart)->UseRealTime()->Unit(benchmark::kMillisecond);

// libpng alone, on rows that are already 8-bit RGB.
void EncodeRgb(const std::vector<uint8_t>& rgb, int width, int height, std::vector<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

void BM_Screenshot480x640(benchmark::State& state)
{
    const auto dir = TempDirectory();
    int output = -1;
    const pid_t server = Spawn({CEDEVD_PATH, "--device", dir.string(), "--screen", "480x640", "--headless"}, &output);
    if (!ReadReady(output)) {
        state.SkipWithError("cedevd did not start");
        return;
    }
    setenv(CEDEV_DEVICE_ENV, dir.c_str(), 1);
    int width = 0, height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        cedev::Widen565(screen[i], &rgb[i * 3]);

    double subject = 0, baseline = 0;
    std::vector<uint8_t> png;
    for (auto _ : state) {
        png.clear();
        subject += Nanoseconds([&] {
            const WORD* pixels = CeScreenPixels(&width, &height);
            std::string error;
            cedev::WritePng565(
                pixels, width, height, width,
                [&](const void* data, size_t size) {
                    png.insert(png.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
                    return true;
                },
                error);
        });
        png.clear();
        baseline += Nanoseconds([&] { EncodeRgb(rgb, width, height, png); });
    }
    Report(state, subject, baseline);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    close(output);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Screenshot480x640)->UseRealTime()->Unit(benchmark::kMillisecond);

// Runs a program to its end, reading what it prints; true when it exits 0.
bool RunToEnd(std::vector<std::string> args)
{
    int output = -1;
    const pid_t pid = Spawn(std::move(args), &output);
    char chunk[65536];
    while (read(output, chunk, sizeof chunk) > 0) {
    }
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A device with the probe's 200 windows on it, for the whole run. It is
// waited for through the CLI: this process's own connection to a device
// lasts as long as the process, and an earlier benchmark's device has gone.
class WindowsDevice {
public:
    WindowsDevice() : dir_(TempDirectory())
    {
        server_ = Spawn({CEDEVD_PATH, "--device", dir_.string(), "--screen", "240x320", "--headless"}, &serverOutput_);
        if (!ReadReady(serverOutput_))
            return;
        setenv(CEDEV_DEVICE_ENV, dir_.c_str(), 1);
        probe_ = Spawn({CEDEV_PROBE_PATH, "windows 200"}, &probeOutput_);
        ready_ = RunToEnd({CEDEV_PATH, "wait-idle"});
    }
    ~WindowsDevice()
    {
        for (pid_t pid : {probe_, server_})
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        close(serverOutput_);
        close(probeOutput_);
        std::filesystem::remove_all(dir_);
    }
    bool Ready() const { return ready_; }

private:
    std::filesystem::path dir_;
    pid_t server_ = 0, probe_ = 0;
    int serverOutput_ = -1, probeOutput_ = -1;
    bool ready_ = false;
};

void BM_UiDump200Windows(benchmark::State& state)
{
    static WindowsDevice device;
    if (!device.Ready()) {
        state.SkipWithError("the device with the probe's windows did not start");
        return;
    }
    double subject = 0, baseline = 0;
    for (auto _ : state) {
        subject += Nanoseconds([&] { RunToEnd({CEDEV_PATH, "ui", "--json"}); });
        baseline += Nanoseconds([&] { RunToEnd({CEDEV_PATH, "ps"}); });
    }
    Report(state, subject, baseline);
}
BENCHMARK(BM_UiDump200Windows)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
