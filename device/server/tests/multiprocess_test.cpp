// The real device server with real device programs: windows and messages
// between processes, device-wide names, composition of two processes'
// windows, what a killed program leaves behind, and a server of its own for
// what its log says and what it does out of descriptors.
#include "server/compositor.h"
#include "server/tests/raw_client.h"
#include "server/tests/real_device.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Child = cedev::test::ChildProcess;

using cedev::test::RealDevice;

[[maybe_unused]] auto* const g_device = ::testing::AddGlobalTestEnvironment(new RealDevice);

std::unique_ptr<Child> Probe(std::vector<std::string> args)
{
    args.insert(args.begin(), WM_PROBE_PATH);
    auto child = std::make_unique<Child>(args);
    return child;
}

uint16_t Pixel(int x, int y)
{
    int width = 0;
    const WORD* screen = CeScreenPixels(&width, nullptr);
    return screen[y * width + x];
}

TEST(MultiProcessTest, FindWindowAndPostMessageReachAnotherProcess)
{
    auto probe = Probe({"window", "probeTarget", "0", "30", "50", "50", "0xFFFF"});
    ASSERT_EQ(probe->Line(), "ready");
    HWND target = FindWindowW(u"PROBETARGET", nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(SendMessageW(target, WM_USER + 2, 21, 0), 42) << "a send answered by the other process";
    EXPECT_TRUE(PostMessageW(target, WM_USER + 1, 7, 9));
    EXPECT_EQ(probe->Line(), "posted 7 9");
    EXPECT_EQ(probe->Wait(), 0);
    CeWaitIdle();
    EXPECT_EQ(FindWindowW(u"probeTarget", nullptr), nullptr) << "an ended program's windows are gone";
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(target, WM_USER + 1, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(MultiProcessTest, ANamedEventIsSeenAcrossProcessesAndFreedWhenItsHolderIsKilled)
{
    auto holder = Probe({"event", "probeEvent"});
    ASSERT_EQ(holder->Line(), "new");
    ASSERT_EQ(holder->Line(), "ready");
    HANDLE mine = CreateEventW(nullptr, FALSE, FALSE, u"probeEvent");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mine);
    holder->Kill();
    CeWaitIdle();
    mine = CreateEventW(nullptr, FALSE, FALSE, u"probeEvent");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the killed holder's name is released";
    CloseHandle(mine);
}

TEST(MultiProcessTest, TwoProcessesWindowsComposeInZOrder)
{
    auto red = Probe({"window", "probeRed", "10", "40", "100", "100", "0xF800"});
    ASSERT_EQ(red->Line(), "ready");
    auto blue = Probe({"window", "probeBlue", "60", "90", "100", "100", "0x001F"});
    ASSERT_EQ(blue->Line(), "ready");
    CeWaitIdle();
    struct Row {
        int x, y;
        uint16_t colour;
    };
    for (Row row : {Row{20, 50, 0xF800}, Row{70, 100, 0x001F}, Row{150, 180, 0x001F},
                    Row{200, 300, cedev::Compositor::kDesktopColour}})
        EXPECT_EQ(Pixel(row.x, row.y), row.colour) << row.x << "," << row.y;
    ASSERT_TRUE(SetForegroundWindow(FindWindowW(u"probeRed", nullptr)));
    CeWaitIdle();
    EXPECT_EQ(Pixel(70, 100), 0xF800) << "the activated window comes to the top";
    red->Kill();
    CeWaitIdle();
    EXPECT_EQ(Pixel(20, 50), cedev::Compositor::kDesktopColour) << "a killed program's window leaves the screen";
    EXPECT_EQ(Pixel(70, 100), 0x001F);
}

TEST(MultiProcessTest, AnotherProcesssWindowIsDescribedThroughTheServer)
{
    auto probe = Probe({"window", "probeInfo", "5", "30", "50", "40", "0xFFFF"});
    ASSERT_EQ(probe->Line(), "ready");
    HWND target = FindWindowW(nullptr, u"Probe probeInfo");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(FindWindowW(u"probeinfo", u"Probe probeInfo"), target);
    EXPECT_TRUE(IsWindow(target));
    EXPECT_TRUE(IsWindowVisible(target));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(target, &r));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 55);
    EXPECT_EQ(r.bottom, 70);
    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(target, &pid), 0u);
    EXPECT_EQ(pid, static_cast<DWORD>(probe->Pid()));
    WCHAR title[32];
    EXPECT_EQ(GetWindowTextW(target, title, 32), 15);
    EXPECT_EQ(std::u16string(title), u"Probe probeInfo");
    EXPECT_FALSE(SetWindowTextW(target, u"mine")) << "another process's title is not ours to change";
    probe->Kill();
    CeWaitIdle();
    EXPECT_FALSE(IsWindow(target));
    EXPECT_FALSE(IsWindowVisible(target));
    EXPECT_FALSE(GetWindowRect(target, &r));
    EXPECT_EQ(GetWindowThreadProcessId(target, nullptr), 0u);
}

// The receiver takes the message and never answers; it is killed while the
// sender waits.
TEST(MultiProcessTest, ASendToAProcessKilledBeforeAnsweringReturnsZero)
{
    auto probe = Probe({"window", "probeHang", "0", "30", "20", "20", "0"});
    ASSERT_EQ(probe->Line(), "ready");
    HWND target = FindWindowW(u"probeHang", nullptr);
    ASSERT_NE(target, nullptr);
    std::thread killer([&] {
        EXPECT_EQ(probe->Line(), "hung");
        probe->Kill();
    });
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SendMessageW(target, WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    killer.join();
}

struct NoDeviceRow {
    const char* name;
    void (*prepare)();
};

TEST(MultiProcessTest, AProgramWithoutADeviceSaysHowToStartOneAndEnds)
{
    const NoDeviceRow rows[] = {
        {"no device configured", [] { unsetenv(CEDEV_DEVICE_ENV); }},
        {"no server on the device", [] { setenv(CEDEV_DEVICE_ENV, "/tmp", 1); }},
    };
    for (const NoDeviceRow& row : rows) {
        Child program({WM_PROBE_PATH, "window", "x", "0", "0", "1", "1", "0"}, row.prepare);
        const std::string line = program.Line();
        EXPECT_NE(line.find("cedevd --device"), std::string::npos) << row.name << ": " << line;
        EXPECT_EQ(program.Line(), "<end>") << row.name << ": one line only";
        EXPECT_NE(program.Wait(), 0) << row.name;
    }
}

// A second server on a device of its own, whose log the test reads; a
// scarce one may open only a few descriptors: what a device comes to when its
// programs hold all the server can open.
class OwnServer {
public:
    static constexpr rlim_t kScarceDescriptors = 24;

    explicit OwnServer(bool scarce = false)
    {
        char pattern[] = "/tmp/cedev-own-XXXXXX";
        directory = mkdtemp(pattern);
        const auto limit = [] {
            const rlimit few{kScarceDescriptors, kScarceDescriptors};
            setrlimit(RLIMIT_NOFILE, &few);
        };
        server = std::make_unique<Child>(
            std::vector<std::string>{CEDEVD_PATH, "--device", directory, "--screen", "240x320", "--headless"},
            scarce ? +limit : nullptr);
        EXPECT_EQ(server->Line(), "ready");
    }
    ~OwnServer()
    {
        server.reset();
        std::filesystem::remove_all(directory);
    }
    // Stops the server and answers every line it logged.
    std::string StopAndReadLog()
    {
        kill(server->Pid(), SIGTERM);
        std::string log;
        for (std::string line; (line = server->Line()) != "<end>";)
            log += line + "\n";
        EXPECT_EQ(server->Wait(), 0);
        return log;
    }
    // A connection whose answers fail the test after a while instead of
    // hanging it.
    int Connect() const
    {
        int fd = cedev::test::ConnectToServer(directory);
        const timeval patience{20, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        return fd;
    }
    // Whether the server sleeps in its poll; a server that spins never does.
    bool Sleeps() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream stat("/proc/" + std::to_string(server->Pid()) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            const size_t name = text.rfind(')');
            if (name != std::string::npos && text.compare(name, 4, ") S ") == 0)
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    std::string directory;
    std::unique_ptr<Child> server;
};

uint32_t CreateSmallWindow(int fd, uint32_t serial)
{
    cedev::CreateWindow request{};
    request.rect = {0, 30, 10, 40};
    std::u16string(u"scarce").copy(request.className, cedev::kClassNameChars - 1);
    cedev::test::SendRecord(fd, request, serial);
    auto reply = cedev::test::NextRecord<cedev::CreateWindowReply>(fd);
    return reply.window ? 0 : reply.error;
}

bool Synced(int fd)
{
    cedev::test::SendRecord(fd, cedev::Sync{}, 9);
    cedev::MessageHeader header{};
    std::vector<char> body;
    return cedev::test::ReceiveRecord(fd, header, body) && header.id == cedev::MessageId::SyncReply;
}

// Out of descriptors, the server refuses windows to their caller, leaves
// new connections waiting without spinning, serves the clients it has, and
// lets the waiting ones in once its windows are gone.
TEST(OwnServerTest, OutOfDescriptorsTheServerServesItsClientsAndWaitsToAcceptMore)
{
    OwnServer device(true);
    const int holder = device.Connect();
    cedev::test::SendHello(holder);
    ASSERT_EQ(cedev::test::NextRecord<cedev::HelloReply>(holder).accepted, 1u);
    size_t windows = 0;
    uint32_t error = 0;
    while (windows < OwnServer::kScarceDescriptors && (error = CreateSmallWindow(holder, 2)) == 0)
        ++windows;
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_NOT_ENOUGH_MEMORY)) << "a window without a buffer is refused";
    EXPECT_GT(windows, 0u);

    std::vector<int> waiting;
    for (int i = 0; i < 8; ++i)
        waiting.push_back(device.Connect());
    EXPECT_TRUE(Synced(holder)) << "the server still serves the client it has";
    EXPECT_TRUE(device.Sleeps()) << "the server waits for a descriptor without spinning";

    for (int fd : waiting)
        close(fd);
    close(holder);  // its windows go with it, and their descriptors
    const int late = device.Connect();
    cedev::test::SendHello(late);
    EXPECT_EQ(cedev::test::NextRecord<cedev::HelloReply>(late).accepted, 1u) << "a new client is let in again";
    EXPECT_TRUE(Synced(late));
    close(late);
}

// The log tells a second hello from a client of another version, and says
// why it drops a client that does not read what the server answers.
TEST(OwnServerTest, TheLogNamesASecondHelloAndAClientThatDoesNotRead)
{
    OwnServer device;
    const int twice = device.Connect();
    cedev::test::SendHello(twice);
    ASSERT_EQ(cedev::test::NextRecord<cedev::HelloReply>(twice).accepted, 1u);
    cedev::test::SendHello(twice);
    EXPECT_EQ(cedev::test::NextRecord<cedev::HelloReply>(twice).accepted, 0u);
    close(twice);

    const int deaf = device.Connect();
    cedev::test::SendHello(deaf);
    // Syncs enough for their answers to pass the server's bound on what a
    // client leaves unread, sent without reading any.
    std::vector<char> batch;
    for (int i = 0; i < 65536; ++i) {
        const cedev::MessageHeader header{sizeof(cedev::MessageHeader) + sizeof(cedev::Sync), cedev::Sync::kId, 0,
                                          static_cast<uint32_t>(i + 2)};
        const cedev::Sync sync{};
        batch.insert(batch.end(), reinterpret_cast<const char*>(&header),
                     reinterpret_cast<const char*>(&header) + sizeof(header));
        batch.insert(batch.end(), reinterpret_cast<const char*>(&sync),
                     reinterpret_cast<const char*>(&sync) + sizeof(sync));
    }
    for (int round = 0; round < 32; ++round) {
        if (send(deaf, batch.data(), batch.size(), MSG_NOSIGNAL) != ssize_t(batch.size()))
            break;  // the server has dropped the client
    }
    char drain[65536];
    while (recv(deaf, drain, sizeof(drain), 0) > 0) {
    }
    close(deaf);

    const std::string log = device.StopAndReadLog();
    const std::string pid = std::to_string(getpid());
    EXPECT_NE(log.find("refusing a second hello from client " + pid), std::string::npos) << log;
    EXPECT_EQ(log.find("protocol version"), std::string::npos) << log;
    EXPECT_NE(log.find("dropping client " + pid + ": it does not read its replies"), std::string::npos) << log;
}

}  // namespace
