// cedev-view: a window onto a running device. `cedev view` and `cedev start`
// run it; it ends when its window is closed or the device stops.
#include "viewer/viewer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr,
                 "usage: cedev-view --device DIR [--scale N] [--report-frames]\n"
                 "  mouse: the pen; arrows, Enter, Escape: the device's keys; F1, F2: the soft keys;\n"
                 "  F3: the action key; F9: rotate a quarter turn\n");
}

bool ParseArguments(int argc, char** argv, cedev::viewer::ViewerOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device" && i + 1 < argc) {
            options.device = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            const long scale = std::strtol(argv[++i], &end, 10);
            if (*end || scale < 1 || scale > 8)
                return false;
            options.scale = static_cast<int>(scale);
        } else if (arg == "--report-frames") {
            options.reportFrames = true;
        } else {
            return false;
        }
    }
    return !options.device.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    cedev::viewer::ViewerOptions options;
    if (!ParseArguments(argc, argv, options)) {
        Usage();
        return 2;
    }
    cedev::viewer::Viewer viewer(options);
    std::string error;
    if (!viewer.Open(error)) {
        std::fprintf(stderr, "cedev-view: %s\n", error.c_str());
        return 1;
    }
    viewer.Run();
    return 0;
}
