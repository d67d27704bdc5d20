// A device served by a thread of the benchmark's own process.
#pragma once

#include "server/device_server.h"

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
    Device(const char* name, int width, int height)
    {
        std::string pattern = "/tmp/" + std::string(name) + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        setenv(CEDEV_DEVICE_ENV, pattern.c_str(), 1);
        server = std::make_unique<cedev::DeviceServer>(cedev::ServerOptions{path, width, height, true});
        thread = std::thread([this] { server->Run(); });
    }
    ~Device()
    {
        server->Stop();
        thread.join();
        std::filesystem::remove_all(path);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    std::filesystem::path path;
    std::unique_ptr<cedev::DeviceServer> server;
    std::thread thread;
};

}  // namespace bench
