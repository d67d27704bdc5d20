// A device served by a thread of the benchmark's own process.
#pragma once

#include "server/device_server.h"
#include "server/tests/server_thread.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace bench {

// A device of width x height served by a thread of this process, in a new
// folder below /tmp that goes with it.
struct Device {
    Device(const char* name, int width, int height) : path(cedev::test::MakeDeviceFolder(name))
    {
        setenv(CEDEV_DEVICE_ENV, path.c_str(), 1);
        served = std::make_unique<cedev::test::ServerThread>(cedev::ServerOptions{path, width, height, true});
    }

    std::filesystem::path path;
    std::unique_ptr<cedev::test::ServerThread> served;
};

}  // namespace bench
