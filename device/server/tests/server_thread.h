// A device server run by a thread of the test process, on a new device
// folder below /tmp that goes with the server.
#pragma once

#include "server/device_server.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace cedev::test {

// A new empty folder below /tmp, its name starting with `prefix`.
inline std::string MakeDeviceFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a device folder below /tmp");
    return pattern;
}

class ServerThread {
public:
    // Serves options.device, a folder of MakeDeviceFolder that the server
    // takes over and removes when it goes.
    explicit ServerThread(ServerOptions options) : directory_(options.device.string())
    {
        server_ = std::make_unique<DeviceServer>(std::move(options));
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~ServerThread()
    {
        server_->Stop();
        thread_.join();
        server_.reset();
        std::filesystem::remove_all(directory_);
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    const std::string& Directory() const { return directory_; }

private:
    std::string directory_;
    std::unique_ptr<DeviceServer> server_;
    std::thread thread_;
};

}  // namespace cedev::test
