// The real viewer in a virtual X display, against a device server in a
// thread of the test: the window shows the framebuffer and follows its
// changes, a click becomes a pen tap, and F9 rotates the device.
#include "cli/png_writer.h"
#include "server/device_server.h"
#include "server/tests/child_process.h"
#include "server/tests/server_thread.h"
#include "socket/device_socket.h"

#include <ce/user.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace cedev {
namespace {

constexpr int kScale = 2;
constexpr int kWidth = 240, kHeight = 320;
// Far beyond any pen event's way through the viewer and the device.
constexpr std::chrono::seconds kPenWait{30};

bool XvfbInstalled()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A child process with its own environment; the test reads its standard
// output line by line.
class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env, int keepFd = -1)
    {
        int out[2];
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (keepFd >= 0)
                fcntl(keepFd, F_SETFD, 0);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    // The output closes first: a child blocked on a pipe the test no longer
    // reads could not end.
    ~Child()
    {
        fclose(output_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string Line() { return test::ReadOutputLine(output_); }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// Xvfb on a display number it chooses itself and tells through a pipe.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/env", "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp", "-noreset"},
            std::vector<std::string>{"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin")},
            fds[1]);
        close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        ssize_t n = 0;
        while ((n = read(fds[0], &c, 1)) == 1 && c != '\n')
            number += c;
        if (n < 0)
            ADD_FAILURE() << "reading the display number: " << std::strerror(errno);
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
        display_ = name_.empty() ? nullptr : XOpenDisplay(name_.c_str());
    }
    ~VirtualDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display* X() const { return display_; }
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
    Display* display_ = nullptr;
};

class ViewerTest : public ::testing::Test {
protected:
    // One display serves every test of the suite.
    static void SetUpTestSuite()
    {
        if (XvfbInstalled())
            x_ = new VirtualDisplay();
    }
    static void TearDownTestSuite()
    {
        delete x_;
        x_ = nullptr;
    }

    void SetUp() override
    {
        if (!XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_NE(x_->X(), nullptr) << "Xvfb did not start";
        dir_ = test::MakeDeviceFolder("cedev-viewer-test");
        // A fixed time keeps the taskbar's pixels the same from run to run.
        setenv(kShellTimeEnv, "09:41", 1);
        served_ = std::make_unique<test::ServerThread>(ServerOptions{dir_, kWidth, kHeight, true});
        ASSERT_TRUE(socket_.Connect(dir_));
        ASSERT_TRUE(socket_.Greet(u"viewer_test"));
        screen_ = Map(socket_.TakeDescriptor(), size_t(kWidth) * kHeight * 2, PROT_READ);
    }
    void TearDown() override
    {
        viewer_.reset();
        served_.reset();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    static uint16_t* Map(int fd, size_t bytes, int protection)
    {
        void* data = mmap(nullptr, bytes, protection, MAP_SHARED, fd, 0);
        close(fd);
        return data == MAP_FAILED ? nullptr : static_cast<uint16_t*>(data);
    }

    // A shown top-level window of the test, filled with `colour` but for a
    // white square at its top left.
    void ShowWindow(Rect rect, uint16_t colour)
    {
        CreateWindow create{};
        create.threadId = static_cast<uint32_t>(gettid());
        create.rect = rect;
        std::u16string(u"viewerTestWindow").copy(create.className, kClassNameChars - 1);
        auto created = socket_.Call<CreateWindowReply>(create);
        ASSERT_TRUE(created && created->error == 0);
        window_ = created->window;
        windowRect_ = rect;
        buffer_ = Map(socket_.TakeDescriptor(), size_t(created->bufferWidth) * created->bufferHeight * 2,
                      PROT_READ | PROT_WRITE);
        ASSERT_NE(buffer_, nullptr);
        Paint(colour);
        auto shown = socket_.Call<SetWindowPosReply>(SetWindowPos{window_, 0, rect, SWP_SHOWWINDOW, 0});
        ASSERT_TRUE(shown && shown->error == 0);
    }
    void Paint(uint16_t colour)
    {
        const int w = windowRect_.right - windowRect_.left, h = windowRect_.bottom - windowRect_.top;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                buffer_[y * w + x] = (x < 10 && y < 10) ? 0xFFFF : colour;
        ASSERT_TRUE(socket_.Send(Damage{window_, {0, 0, w, h}}));
        ASSERT_TRUE(socket_.Call<SyncReply>(Sync{}));
    }

    void StartViewer()
    {
        viewer_ = std::make_unique<Child>(
            std::vector<std::string>{CEDEV_VIEW_PATH, "--device", dir_.string(), "--scale", std::to_string(kScale),
                                     "--report-frames"},
            std::vector<std::string>{"DISPLAY=" + x_->Name(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                     "HOME=" + dir_.string()});
        ASSERT_EQ(viewer_->Line(), "frame 1");
        viewerWindow_ = FindViewerWindow();
        ASSERT_NE(viewerWindow_, 0u) << "no window of the viewer's size is mapped";
    }

    ::Window FindViewerWindow()
    {
        ::Window root = DefaultRootWindow(x_->X()), parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x_->X(), root, &root, &parent, &children, &count);
        ::Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(x_->X(), children[i], &a) && a.map_state == IsViewable &&
                a.width == kWidth * kScale && a.height == kHeight * kScale)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    // The window's pixels, narrowed to RGB 565.
    std::vector<uint16_t> Capture(int width, int height)
    {
        std::vector<uint16_t> pixels;
        XImage* image = XGetImage(x_->X(), viewerWindow_, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                pixels.push_back(static_cast<uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 |
                                                       ((p >> 3) & 0x1F)));
            }
        XDestroyImage(image);
        return pixels;
    }

    // Every window pixel shows the screen pixel it stands for; on a mismatch
    // the picture seen and the one expected are written beside the test.
    void ExpectWindowShowsScreen(const std::string& name)
    {
        const int w = kWidth * kScale, h = kHeight * kScale;
        const std::vector<uint16_t> seen = Capture(w, h);
        ASSERT_EQ(seen.size(), size_t(w) * h);
        std::vector<uint16_t> expected;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected.push_back(screen_[(y / kScale) * kWidth + x / kScale]);
        int wrong = 0;
        for (size_t i = 0; i < seen.size(); ++i)
            wrong += seen[i] != expected[i];
        EXPECT_EQ(wrong, 0) << name << ": pixels differ; see " << name << "-seen.png and " << name << "-expected.png";
        if (wrong) {
            WritePicture(name + "-seen.png", seen, w, h);
            WritePicture(name + "-expected.png", expected, w, h);
        }
    }
    static void WritePicture(const std::string& path, const std::vector<uint16_t>& pixels, int w, int h)
    {
        std::ofstream out(path, std::ios::binary);
        std::string error;
        WritePng565(pixels.data(), w, h, w,
                    [&](const void* data, size_t size) { return bool(out.write(static_cast<const char*>(data), size)); },
                    error);
    }

    // The records the test's window receives, until a pen event comes. A
    // viewer that lost the click fails the test instead of hanging it.
    std::optional<PenEvent> NextPen()
    {
        EXPECT_TRUE(socket_.SetReadTimeout(kPenWait));
        DeviceSocket::Record record;
        while (socket_.Read(record))
            if (record.header.id == MessageId::PenEvent)
                return DeviceSocket::As<PenEvent>(record);
        return std::nullopt;
    }

    std::string WindowTitle()
    {
        Atom name = XInternAtom(x_->X(), "_NET_WM_NAME", False);
        Atom utf8 = XInternAtom(x_->X(), "UTF8_STRING", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(x_->X(), viewerWindow_, name, 0, 256, False, utf8, &type, &format, &count, &after,
                               &data) == Success && data)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }

    static inline VirtualDisplay* x_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<test::ServerThread> served_;
    DeviceSocket socket_;
    const uint16_t* screen_ = nullptr;
    uint64_t window_ = 0;
    Rect windowRect_{};
    uint16_t* buffer_ = nullptr;
    std::unique_ptr<Child> viewer_;
    ::Window viewerWindow_ = 0;
};

TEST_F(ViewerTest, ShowsTheScreenAndFollowsItsChanges)
{
    ShowWindow({20, 60, 140, 160}, 0xF800);
    StartViewer();
    EXPECT_EQ(WindowTitle(), "cedev 240x320 portrait, 0\u00B0");
    ExpectWindowShowsScreen("viewer-first-frame");
    Paint(0x07E0);
    // The change arrives as damage and is shown in a later frame.
    while (Capture(kWidth * kScale, kHeight * kScale)[(70 * kScale) * kWidth * kScale + 30 * kScale] != 0x07E0)
        ASSERT_NE(viewer_->Line(), "<end>") << "the viewer ended";
    ExpectWindowShowsScreen("viewer-after-change");
}

// The click comes at once after the window was mapped and focused, as no
// user's would: the viewer must not drop it as a focusing click.
TEST_F(ViewerTest, AClickIsAPenTap)
{
    ShowWindow({20, 60, 140, 160}, 0x001F);
    StartViewer();
    int rootX = 0, rootY = 0;
    ::Window child;
    // Window pixel (101, 201) shows screen pixel (50, 100) at scale 2.
    XTranslateCoordinates(x_->X(), viewerWindow_, DefaultRootWindow(x_->X()), 101, 201, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x_->X(), -1, rootX, rootY, 0);
    XTestFakeButtonEvent(x_->X(), Button1, True, 0);
    XTestFakeButtonEvent(x_->X(), Button1, False, 0);
    XFlush(x_->X());
    const auto down = NextPen();
    ASSERT_TRUE(down) << "no pen went down: the viewer sent none, or the device closed the connection";
    EXPECT_EQ(down->action, PenAction::Down);
    EXPECT_EQ(down->window, window_);
    EXPECT_EQ(down->x, 50);
    EXPECT_EQ(down->y, 100);
    const auto up = NextPen();
    ASSERT_TRUE(up) << "the pen was not lifted";
    EXPECT_EQ(up->action, PenAction::Up);
    EXPECT_EQ(up->x, 50);
    EXPECT_EQ(up->y, 100);
}

TEST_F(ViewerTest, F9RotatesTheDeviceAndTheWindowFollows)
{
    StartViewer();
    int rootX = 0, rootY = 0;
    ::Window child;
    XTranslateCoordinates(x_->X(), viewerWindow_, DefaultRootWindow(x_->X()), 10, 10, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x_->X(), -1, rootX, rootY, 0);
    const KeyCode f9 = XKeysymToKeycode(x_->X(), XK_F9);
    XTestFakeKeyEvent(x_->X(), f9, True, 0);
    XTestFakeKeyEvent(x_->X(), f9, False, 0);
    XFlush(x_->X());
    for (;;) {
        XWindowAttributes a{};
        XGetWindowAttributes(x_->X(), viewerWindow_, &a);
        if (a.width == kHeight * kScale && a.height == kWidth * kScale && WindowTitle().find("320x240") != std::string::npos)
            break;
        ASSERT_NE(viewer_->Line(), "<end>") << "the viewer ended before its window turned";
    }
    EXPECT_EQ(WindowTitle(), "cedev 320x240 landscape, 90\u00B0");
    auto orientation = socket_.Call<OrientationReply>(Orientation{0, 0});
    ASSERT_TRUE(orientation);
    EXPECT_EQ(orientation->degrees, 90u);
}

}  // namespace
}  // namespace cedev
