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

// export [--regedit4] [KEY] FILE: the key (empty for the whole registry),
// the file and the form.
bool ParseExport(const Args& args, std::string& key, std::string& file, bool& regedit4)
{
    Args rest;
    regedit4 = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--regedit4")
            regedit4 = true;
        else
            rest.push_back(args[i]);
    }
    if (rest.empty() || rest.size() > 2)
        return false;
    key = rest.size() == 2 ? rest[0] : std::string();
    file = rest.back();
    return true;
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
    std::string key, file;
    bool regedit4 = false;
    const bool import = args.size() == 2 && args[0] == "import";
    const bool exporting = !args.empty() && args[0] == "export" && ParseExport(args, key, file, regedit4);
    if (!import && !exporting)
        return UsageError("reg");
    if (!DeviceRuns(context))
        return kFailure;
    if (import) {
        if (CeRegImportFile(args[1].c_str(), error, sizeof(error)) == ERROR_SUCCESS)
            return kSuccess;
    } else {
        const std::u16string wideKey = Wide(key);
        if (CeRegExportFile(file.c_str(), key.empty() ? nullptr : wideKey.c_str(), regedit4 ? TRUE : FALSE, error,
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
