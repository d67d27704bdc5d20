// The screen, the orientation, the registry and the device's idleness.
#include "cli/commands.h"
#include "cli/png_writer.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cedev::cli {

namespace {

constexpr long kDefaultIdleTimeoutMs = 10000;

std::u16string Wide(const std::string& text)
{
    return ce::FromUtf8(text);
}

}  // namespace

int Screenshot(Context& context, const Args& args)
{
    if (args.size() != 1 || args[0].empty())
        return UsageError("screenshot");
    if (!DeviceRuns(context))
        return kFailure;
    const bool toStdout = args[0] == "-";
    FILE* file = toStdout ? stdout : std::fopen(args[0].c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cedev: cannot write %s: %s\n", args[0].c_str(), std::strerror(errno));
        return kFailure;
    }
    int width = 0, height = 0;
    const WORD* pixels = CeScreenPixels(&width, &height);
    std::string error;
    bool written = WritePng565(pixels, width, height, width,
                               [file](const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; },
                               error);
    written = (toStdout ? std::fflush(file) : std::fclose(file)) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "cedev: cannot write %s: %s\n", args[0].c_str(), error.empty() ? "write failed" : error.c_str());
        if (!toStdout)
            std::remove(args[0].c_str());
        return kFailure;
    }
    return kSuccess;
}

int Rotate(Context& context, const Args& args)
{
    long degrees = 0;
    if (!args.empty() && (args.size() != 1 || !ParseInt(args[0], 0, 270, degrees) || degrees % 90 != 0))
        return UsageError("rotate", "the orientation is 0, 90, 180 or 270");
    if (!DeviceRuns(context))
        return kFailure;
    if (args.empty()) {
        std::printf("%lu\n", static_cast<unsigned long>(CeGetOrientation()));
        return kSuccess;
    }
    return CeSetOrientation(static_cast<DWORD>(degrees)) ? kSuccess : kFailure;
}

int Reg(Context& context, const Args& args)
{
    char error[512] = {};
    const bool import = args.size() == 2 && args[0] == "import";
    const bool exporting = (args.size() == 2 || args.size() == 3) && args[0] == "export";
    if (!import && !exporting)
        return UsageError("reg");
    if (!DeviceRuns(context))
        return kFailure;
    if (import) {
        if (CeRegImportFile(args[1].c_str(), error, sizeof(error)) == ERROR_SUCCESS)
            return kSuccess;
    } else {
        const std::u16string key = args.size() == 3 ? Wide(args[1]) : std::u16string();
        if (CeRegExportFile(args.back().c_str(), args.size() == 3 ? key.c_str() : nullptr, TRUE, error,
                            sizeof(error)) == ERROR_SUCCESS)
            return kSuccess;
    }
    std::fprintf(stderr, "cedev reg: %s\n", error[0] ? error : "failed");
    return kFailure;
}

int WaitIdle(Context& context, const Args& args)
{
    long timeout = kDefaultIdleTimeoutMs;
    if (!args.empty() && (args.size() != 2 || args[0] != "--timeout" || !ParseInt(args[1], 0, 86400000, timeout)))
        return UsageError("wait-idle", "--timeout takes milliseconds");
    if (!DeviceRuns(context))
        return kFailure;
    if (CeWaitDeviceIdle(static_cast<DWORD>(timeout)))
        return kSuccess;
    std::fprintf(stderr, "cedev: the device was not idle within %ld ms\n", timeout);
    return kFailure;
}

}  // namespace cedev::cli
