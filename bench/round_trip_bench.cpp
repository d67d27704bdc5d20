// One request's round trip to the device server, reported as the counter
// "ratio" against a baseline measured in the same run:
// - subject: CeGetOrientation, the cheapest request, answered by a cedevd of
//   its own process: the request written, the server's poll and dispatch,
//   the reply read by the calling thread;
// - baseline: the bare floor under it, a record of the request's size
//   written over a Unix socket pair to a forked child that echoes a record of
//   the reply's size back (target: ratio <= 1.3).
#include "protocol/protocol.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "child_process.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bench::Nanoseconds;
using bench::Report;

constexpr size_t kRequestBytes = sizeof(cedev::MessageHeader) + sizeof(cedev::Orientation);
constexpr size_t kReplyBytes = sizeof(cedev::MessageHeader) + sizeof(cedev::OrientationReply);

bool TransferAll(int fd, char* bytes, size_t size, bool reading)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = reading ? read(fd, bytes + done, size - done) : write(fd, bytes + done, size - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A child that answers every request-sized record with a reply-sized one
// until its end of the pair closes.
class EchoChild {
public:
    EchoChild()
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            close(pair[0]);
            char request[kRequestBytes];
            char reply[kReplyBytes] = {};
            while (TransferAll(pair[1], request, sizeof request, true) &&
                   TransferAll(pair[1], reply, sizeof reply, false)) {
            }
            _exit(0);
        }
        close(pair[1]);
        fd_ = pair[0];
    }
    ~EchoChild()
    {
        close(fd_);
        waitpid(pid_, nullptr, 0);
    }
    bool RoundTrip()
    {
        char request[kRequestBytes] = {};
        char reply[kReplyBytes];
        return TransferAll(fd_, request, sizeof request, false) && TransferAll(fd_, reply, sizeof reply, true);
    }

private:
    pid_t pid_ = 0;
    int fd_ = -1;
};

// A cedevd of its own process on a fresh device directory, for the run.
class ServerProcess {
public:
    ServerProcess()
    {
        char pattern[] = "/tmp/ce-round-trip-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        dir_ = pattern;
        pid_ = bench::Spawn({CEDEVD_PATH, "--device", dir_.string(), "--screen", "240x320", "--headless"}, &output_);
        ready_ = bench::ReadReady(output_);
        setenv(CEDEV_DEVICE_ENV, dir_.c_str(), 1);
    }
    ~ServerProcess()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(output_);
        std::filesystem::remove_all(dir_);
    }
    bool Ready() const { return ready_; }

private:
    std::filesystem::path dir_;
    pid_t pid_ = 0;
    int output_ = -1;
    bool ready_ = false;
};

double Median(std::vector<double>& times)
{
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void BM_RequestRoundTrip(benchmark::State& state)
{
    bench::StayOnOneProcessor();
    static ServerProcess server;
    if (!server.Ready()) {
        state.SkipWithError("cedevd did not start");
        return;
    }
    EchoChild echo;
    CeGetOrientation();  // connects
    std::vector<double> subject, baseline;
    DWORD degrees = 0;
    for (auto _ : state) {
        subject.push_back(Nanoseconds([&] { degrees += CeGetOrientation(); }));
        baseline.push_back(Nanoseconds([&] {
            if (!echo.RoundTrip())
                state.SkipWithError("the echo child went away");
        }));
    }
    benchmark::DoNotOptimize(degrees);
    const double n = static_cast<double>(state.iterations());
    Report(state, Median(subject) * n, Median(baseline) * n);
}
BENCHMARK(BM_RequestRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
