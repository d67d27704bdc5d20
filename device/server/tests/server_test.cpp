// The device server seen from raw sockets: version refusal, malformed
// requests, and the composition of overlapping windows.
#include "server/compositor.h"
#include "server/device_server.h"
#include "server/name_table.h"
#include "server/tests/raw_client.h"
#include "server/tests/server_thread.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace cedev {
namespace {

// Each test gets its own in-process server on a fresh device folder with a 240 by 320 screen, so
// windows, names and clients never carry over from one test to the next.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        served_ = std::make_unique<test::ServerThread>(
            ServerOptions{test::MakeDeviceFolder("cedev-server"), 240, 320, true});
    }
    // Resetting the pointer destroys this test's ServerThread before the next test's SetUp builds
    // another.
    void TearDown() override { served_.reset(); }
    // The socket is neither greeted nor given a receive timeout, so a server that never answers
    // would block Receive.
    int Connect() { return test::ConnectToServer(served_->Directory()); }
    // A nonzero sizeOverride replaces the header's size field, so a test can claim a size that
    // does not match the body it writes.
    template <class T>
    static void Send(int fd, const T& body, uint32_t serial, uint32_t sizeOverride = 0)
    {
        test::SendRecord(fd, body, serial, sizeOverride);
    }
    // False means the stream ended or a read came up short; the tests use this to see that the
    // server has closed a connection.
    static bool Receive(int fd, MessageHeader& header, std::vector<char>& body)
    {
        return test::ReceiveRecord(fd, header, body);
    }
    // Sends Hello with serial 1 and this process's pid; passing another version exercises the
    // refusal path.
    static void Greet(int fd, uint32_t version = kProtocolVersion) { test::SendHello(fd, version); }
    std::unique_ptr<test::ServerThread> served_;
};

TEST_F(ServerTest, AClientOfAnotherVersionIsRefusedWithTheServersVersion)
{
    int fd = Connect();
    Greet(fd, kProtocolVersion + 1);
    MessageHeader header{};
    std::vector<char> body;
    // The HelloReply is the first record on a new connection, so its body is read without checking
    // the header id.
    ASSERT_TRUE(Receive(fd, header, body));
    HelloReply reply;
    std::memcpy(&reply, body.data(), sizeof(reply));
    EXPECT_EQ(reply.accepted, 0u);
    EXPECT_EQ(reply.serverVersion, kProtocolVersion);
    // After a refusal the server must close the socket, so a second read reaches the end of the
    // stream.
    EXPECT_FALSE(Receive(fd, header, body)) << "the server closes a refused connection";
    close(fd);
}

// One malformed record: the header announces size, and that many bytes are written unless
// truncated.
struct BadRecord {
    const char* name;
    uint16_t id;
    uint32_t size;  // header and body
    bool truncated = false;  // only part of the record arrives before the client stops sending
};

// Each bad client is greeted first, so it is dropped for its bad record and not for a missing
// hello; the good client's Sync after each row shows that only the sender was dropped.
TEST_F(ServerTest, AMalformedRequestDropsOnlyItsClient)
{
    const BadRecord rows[] = {
        {"unknown id", 999, sizeof(MessageHeader) + 4},
        {"an event id from a client", uint16_t(MessageId::PenEvent), sizeof(MessageHeader) + sizeof(PenEvent)},
        {"wrong size", uint16_t(MessageId::Sync), sizeof(MessageHeader) + 64},
        {"truncated", uint16_t(MessageId::FindWindow), sizeof(MessageHeader) + sizeof(cedev::FindWindow), true},
    };
    int good = Connect();
    Greet(good);
    MessageHeader header{};
    std::vector<char> body;
    ASSERT_TRUE(Receive(good, header, body));
    for (const BadRecord& row : rows) {
        int bad = Connect();
        Greet(bad);
        ASSERT_TRUE(Receive(bad, header, body));
        // Serial 2 follows the hello's serial 1; the body bytes after the header stay zero.
        MessageHeader wrong{row.size, MessageId(row.id), 0, 2};
        std::vector<char> bytes(row.size, 0);
        std::memcpy(bytes.data(), &wrong, sizeof(wrong));
        // A truncated row writes the header and only 2 body bytes, then shuts down writing, so the
        // server sees the stream end mid-record; the FindWindow header promises a whole FindWindow
        // body that never arrives.
        const size_t sent = row.truncated ? sizeof(wrong) + 2 : bytes.size();
        ASSERT_EQ(write(bad, bytes.data(), sent), ssize_t(sent));
        if (row.truncated)
            shutdown(bad, SHUT_WR);
        EXPECT_FALSE(Receive(bad, header, body)) << row.name;
        close(bad);
        // Serial 7 must come back on the SyncReply, proving the reply answers this request.
        Send(good, cedev::Sync{}, 7);
        ASSERT_TRUE(Receive(good, header, body)) << row.name;
        EXPECT_EQ(header.id, MessageId::SyncReply) << row.name;
        EXPECT_EQ(header.serial, 7u) << row.name;
    }
    close(good);
}

// A reply answers the server's own request, and the server asks clients
// nothing with a reply: a client that sends one, of the right size and
// after its hello, is dropped like any record it may not send.
TEST_F(ServerTest, AReplyFromAClientIsRefused)
{
    // Walks every id from 1 to Count - 1 and keeps only those KindOf calls replies; each gets a
    // fresh connection, because each one is expected to be dropped.
    for (uint16_t value = 1; value < uint16_t(MessageId::Count); ++value) {
        const auto id = MessageId(value);
        if (KindOf(id) != RecordKind::Reply)
            continue;
        int fd = Connect();
        Greet(fd);
        MessageHeader header{};
        std::vector<char> body;
        ASSERT_TRUE(Receive(fd, header, body));
        // The size is exactly header plus BodySize, so the record's kind alone is what gets it
        // refused.
        const MessageHeader reply{uint32_t(sizeof(MessageHeader) + BodySize(id)), id, 0, 2};
        std::vector<char> bytes(reply.size, 0);
        std::memcpy(bytes.data(), &reply, sizeof(reply));
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        EXPECT_FALSE(Receive(fd, header, body)) << "reply " << value;
        close(fd);
    }
}

// 0x12345678 was never handed out as a window, and 1400 is ERROR_INVALID_WINDOW_HANDLE; 0x400 is
// WM_USER.
TEST_F(ServerTest, ABadHandleIsAnsweredWithAnError)
{
    int fd = Connect();
    Greet(fd);
    MessageHeader header{};
    std::vector<char> body;
    ASSERT_TRUE(Receive(fd, header, body));
    Send(fd, cedev::PostMessage{0x12345678, 0x400, 0, 0, 0}, 3);
    ASSERT_TRUE(Receive(fd, header, body));
    PostMessageReply reply;
    std::memcpy(&reply, body.data(), sizeof(reply));
    EXPECT_EQ(reply.error, 1400u);
    close(fd);
}

// Two greeted clients; the first owns a window named "Alpha" of class "probe".
class TwoClientsTest : public ServerTest {
protected:
    // Both clients wait for their HelloReply before the window is created, so the CreateWindow
    // arrives after a completed hello. The copies stop one short of the array length, so the last
    // element, zeroed by value-initialisation, terminates the names; threadId 0x104 is checked
    // later through WindowInfo.
    void SetUp() override
    {
        ServerTest::SetUp();
        owner_ = Connect();
        other_ = Connect();
        for (int fd : {owner_, other_}) {
            Greet(fd);
            Next<HelloReply>(fd);
        }
        CreateWindow create{};
        create.threadId = 0x104;
        create.rect = {10, 40, 110, 90};
        std::u16string(u"probe").copy(create.className, kClassNameChars - 1);
        std::u16string(u"Alpha").copy(create.windowName, kWindowNameChars - 1);
        Send(owner_, create, 2);
        window_ = Next<CreateWindowReply>(owner_).window;
        ASSERT_NE(window_, 0u);
    }
    // owner_ is always open here, because the disconnect row of the pending-send test reconnects
    // it.
    void TearDown() override
    {
        close(owner_);
        if (other_ >= 0)
            close(other_);
        ServerTest::TearDown();
    }
    template <class T>
    static T Next(int fd)
    {
        return test::NextRecord<T>(fd);
    }
    // matchName is set only when a name is given, so a null name matches any name while u"" asks
    // for the empty name; an empty class is sent as an empty string.
    static FindWindow FindRequest(const char16_t* className, const char16_t* windowName)
    {
        FindWindow request{};
        std::u16string(className).copy(request.className, kClassNameChars - 1);
        if (windowName) {
            std::u16string(windowName).copy(request.windowName, kWindowNameChars - 1);
            request.matchName = 1;
        }
        return request;
    }
    int owner_ = -1;
    int other_ = -1;
    uint64_t window_ = 0;
};

// processId equals getpid because both raw clients live in this process and their hellos sent its
// pid; window_ + 1 is not a handle the server gave out, so it is answered with 1400.
TEST_F(TwoClientsTest, AnotherClientsWindowIsDescribedByTheServer)
{
    Send(other_, cedev::WindowInfo{window_}, 3);
    auto info = Next<WindowInfoReply>(other_);
    EXPECT_EQ(info.error, 0u);
    EXPECT_EQ(info.threadId, 0x104u);
    EXPECT_EQ(info.processId, getpid());
    EXPECT_EQ(info.topLevel, 1u);
    EXPECT_EQ(info.visible, 0u) << "not shown yet";
    EXPECT_EQ(info.rect.left, 10);
    EXPECT_EQ(info.rect.bottom, 90);
    EXPECT_EQ(std::u16string(info.windowName), u"Alpha");
    Send(other_, cedev::WindowInfo{window_ + 1}, 4);
    EXPECT_EQ(Next<WindowInfoReply>(other_).error, 1400u);
}

struct FindRow {
    const char* name;
    const char16_t* className;
    const char16_t* windowName;  // null: any name
    bool found;
};

TEST_F(TwoClientsTest, FindWindowComparesTheClassWithoutCaseAndTheNameExactly)
{
    // The row with u"" as its name expects no match: the window is named "Alpha", and an empty
    // name is compared like any other name.
    const FindRow rows[] = {
        {"class only", u"PROBE", nullptr, true},
        {"class and name", u"probe", u"Alpha", true},
        {"any class, by name", u"", u"Alpha", true},
        {"name differs in case", u"probe", u"alpha", false},
        {"other name", u"probe", u"Beta", false},
        {"empty name is a name", u"probe", u"", false},
    };
    uint32_t serial = 10;
    for (const FindRow& row : rows) {
        Send(other_, FindRequest(row.className, row.windowName), serial++);
        EXPECT_EQ(Next<FindWindowReply>(other_).window, row.found ? window_ : 0u) << row.name;
    }
}

// A foreign client's rename is refused with the same 1400 as a bad handle; the owner's rename is
// then visible to the other client through FindWindow.
TEST_F(TwoClientsTest, OnlyTheOwnerRenamesItsWindow)
{
    SetWindowText rename{};
    rename.window = window_;
    std::u16string(u"Beta").copy(rename.windowName, kWindowNameChars - 1);
    Send(other_, rename, 3);
    EXPECT_EQ(Next<SetWindowTextReply>(other_).error, 1400u) << "a foreign window";
    Send(owner_, rename, 3);
    EXPECT_EQ(Next<SetWindowTextReply>(owner_).error, 0u);
    Send(other_, FindRequest(u"probe", u"Beta"), 4);
    EXPECT_EQ(Next<FindWindowReply>(other_).window, window_);
}

// Placing a shown window again where it is, on top already, leaves the
// screen as it is: a watcher hears of the first showing and of nothing
// after the second.
TEST_F(TwoClientsTest, PlacingAShownWindowWhereItIsComposesNothing)
{
    // Subscribes other_ to screen changes; the reply confirms the watch before any window is
    // shown.
    Send(other_, WatchScreen{}, 3);
    Next<WatchScreenReply>(other_);
    const Rect place{10, 40, 110, 90};
    // The flags are SWP_SHOWWINDOW | SWP_NOACTIVATE, and place is exactly the rect the window was
    // created with.
    SetWindowPos show{window_, 0, place, 0x0040 | 0x0010, 0};  // SWP_SHOWWINDOW | SWP_NOACTIVATE
    uint32_t serial = 4;
    // The screen changes that touch the window's place and reach the
    // watcher before its Sync is answered.
    auto changesSeen = [&] {
        Send(other_, cedev::Sync{}, ++serial);
        int changes = 0;
        MessageHeader header{};
        std::vector<char> body;
        while (Receive(other_, header, body) && header.id != MessageId::SyncReply) {
            ScreenDamageEvent event{};
            std::memcpy(&event, body.data(), std::min(body.size(), sizeof event));
            Rect touched;
            if (header.id == MessageId::ScreenDamageEvent && Intersect(event.rect, place, touched))
                ++changes;
        }
        return changes;
    };
    Send(owner_, show, ++serial);
    EXPECT_EQ(Next<SetWindowPosReply>(owner_).error, 0u);
    EXPECT_GT(changesSeen(), 0) << "showing the window changes the screen";
    // The identical second placement must produce no damage over the window's place.
    Send(owner_, show, ++serial);
    EXPECT_EQ(Next<SetWindowPosReply>(owner_).error, 0u);
    EXPECT_EQ(changesSeen(), 0) << "placing it again where it is changes nothing";
}

struct PendingSendRow {
    const char* name;
    bool disconnect;     // the receiver goes away instead of answering
    uint32_t delivered;  // what the receiver's answer says
    uint32_t expected;   // what the sender learns
};

// A delivered value of 1 reaches the sender as 1 and 0 as 0; a receiver that disconnects also
// gives 0. The disconnect row comes last because closing owner_ ends the window's client, and the
// new connection exists only so TearDown has a descriptor to close.
TEST_F(TwoClientsTest, APendingSendIsAnsweredWhenItsReceiverEndsOrCannotDeliver)
{
    const PendingSendRow rows[] = {
        {"answered", false, 1, 1},
        {"receiver's thread ended", false, 0, 0},
        {"receiver disconnected", true, 0, 0},
    };
    uint32_t serial = 20;
    for (const PendingSendRow& row : rows) {
        Send(other_, cedev::SendMessage{window_, 0x402, 0, 5, 6}, serial++);
        auto accepted = Next<SendMessageReply>(other_);
        ASSERT_EQ(accepted.error, 0u) << row.name;
        auto incoming = Next<IncomingSendEvent>(owner_);
        EXPECT_EQ(incoming.sendId, accepted.sendId) << row.name;
        if (row.disconnect) {
            close(owner_);
            owner_ = Connect();
        } else {
            // The SendReply carries serial 0 and names the send by the sendId taken from the
            // IncomingSendEvent.
            Send(owner_, cedev::SendReply{incoming.sendId, 7, row.delivered, 0}, 0);
        }
        auto result = Next<SendResultEvent>(other_);
        EXPECT_EQ(result.sendId, accepted.sendId) << row.name;
        EXPECT_EQ(result.delivered, row.expected) << row.name;
    }
}

// The server hands a send's transfer on as it came and reads nothing of
// it; a descriptor beside any other record is malformed.
TEST_F(TwoClientsTest, ASendsTransferReachesItsReceiverAndNoOtherRecordCarriesOne)
{
    // The memfd's offset sits at 3 after the write, so the receiver reads with pread at offset 0;
    // seeing "abc" shows that the same file arrived.
    const int transfer = memfd_create("transfer", MFD_CLOEXEC);
    ASSERT_EQ(write(transfer, "abc", 3), 3);
    test::SendRecordWithFd(other_, cedev::SendMessage{window_, 0x000C, 0, 0, 0x1234}, 30, transfer);
    ASSERT_EQ(Next<SendMessageReply>(other_).error, 0u);
    int received = -1;
    const auto incoming = test::NextRecordWithFd<IncomingSendEvent>(owner_, received);
    EXPECT_EQ(incoming.lParam, 0x1234u) << "the sender's number, as it sent it";
    ASSERT_GE(received, 0);
    char text[4] = {};
    EXPECT_EQ(pread(received, text, 3, 0), 3);
    EXPECT_STREQ(text, "abc");
    close(received);

    // The same descriptor beside a Sync must drop other_; transfer is closed here since this
    // process no longer needs it.
    test::SendRecordWithFd(other_, cedev::Sync{}, 31, transfer);
    close(transfer);
    MessageHeader header{};
    std::vector<char> body;
    EXPECT_FALSE(Receive(other_, header, body)) << "a descriptor beside a Sync drops its client";
    // owner_ is checked afterwards to show that dropping one client leaves the others served.
    Send(owner_, cedev::Sync{}, 32);
    EXPECT_EQ(test::NextRecord<SyncReply>(owner_).reserved, 0u) << "the other client is still served";
}

TEST(CompositorTest, OverlappingWindowsComposeInZOrderOverTheShell)
{
    WindowStack windows;
    Compositor compositor(240, 320);
    // Every window belongs to client 1 with parent 0, and a later Add stacks above an earlier one.
    // The buffer holds 2 bytes per 16-bit pixel, filled with one colour.
    auto make = [&](Rect r, uint16_t colour) -> ServerWindow& {
        ServerWindow& w = windows.Add(1, 0);
        w.rect = r;
        w.visible = true;
        w.bufferWidth = r.right - r.left;
        w.bufferHeight = r.bottom - r.top;
        w.buffer = std::make_unique<SharedMemory>(size_t(w.bufferWidth) * w.bufferHeight * 2, "test");
        std::fill_n(static_cast<uint16_t*>(w.buffer->Data()), w.bufferWidth * w.bufferHeight, colour);
        return w;
    };
    ServerWindow& lower = make({10, 40, 110, 140}, 0xF800);
    make({60, 90, 160, 190}, 0x001F);
    compositor.ComposeAll(windows);
    // The framebuffer's rows are 240 pixels wide, so the pixel at (x, y) is at index y * 240 + x.
    auto pixel = [&](int x, int y) { return static_cast<const uint16_t*>(compositor.Framebuffer().Data())[y * 240 + x]; };
    struct Row {
        int x, y;
        uint16_t colour;
    } rows[] = {{20, 50, 0xF800}, {70, 100, 0x001F}, {150, 180, 0x001F}, {5, 5, Compositor::kTaskbarColour},
                {200, 300, Compositor::kDesktopColour}};
    for (auto& row : rows)
        EXPECT_EQ(pixel(row.x, row.y), row.colour) << row.x << "," << row.y;
    // Raise reports true only when the order actually changes, so raising the same window a second
    // time returns false.
    EXPECT_TRUE(windows.Raise(lower)) << "the lower window moves over the other";
    EXPECT_FALSE(windows.Raise(lower)) << "a window on top of its band stays where it is";
    compositor.ComposeAll(windows);
    EXPECT_EQ(pixel(70, 100), 0xF800);
}

struct TreeShape {
    const char* name;
    bool chain;  // each window the child of the last; else all children of the root
};

// Far deeper and wider than a client may build: removal neither recurses nor
// searches the whole table per window.
TEST(WindowStackTest, RemovingALargeTreeRemovesEveryWindowOnce)
{
    // 200000 windows owned by client 1: in the chain each is the child of the last, otherwise all
    // are children of root. The window owned by client 2 must survive and end up as the only one
    // in Order.
    constexpr size_t kWindows = 200000;
    for (const TreeShape& shape : {TreeShape{"chain", true}, TreeShape{"siblings", false}}) {
        WindowStack stack;
        const uint64_t root = stack.Add(1, 0).handle;
        const uint64_t other = stack.Add(2, 0).handle;
        uint64_t parent = root;
        for (size_t i = 1; i < kWindows; ++i) {
            const uint64_t child = stack.Add(1, parent).handle;
            if (shape.chain)
                parent = child;
        }
        EXPECT_EQ(stack.CountOf(1).all, kWindows) << shape.name;
        EXPECT_EQ(stack.CountOf(1).topLevel, 1u) << shape.name;
        const std::vector<uint64_t> removed = stack.Remove(root);
        EXPECT_EQ(removed.size(), kWindows) << shape.name;
        EXPECT_EQ(removed.front(), root) << shape.name;
        // After the loop, parent is the deepest child of the chain, or root in the sibling shape;
        // either way it must be gone.
        EXPECT_EQ(stack.Find(parent), nullptr) << shape.name;
        EXPECT_EQ(stack.CountOf(1).all, 0u) << shape.name;
        EXPECT_EQ(stack.Order(), std::vector<ServerWindow*>{stack.Find(other)}) << shape.name;
    }
}

// By these expectations Claim returns true only for client 2's claim, made while client 1 already
// holds x. ReleaseAll(1) leaves x alive because client 2 still holds it, and Release(2) removes
// it.
TEST(NameTableTest, ANameLivesWhileAnyClientHoldsIt)
{
    NameTable names;
    EXPECT_FALSE(names.Claim(1, u"x"));
    EXPECT_FALSE(names.Claim(1, u"x")) << "the same process's second reference";
    EXPECT_TRUE(names.Claim(2, u"x"));
    names.ReleaseAll(1);
    EXPECT_TRUE(names.Exists(u"x"));
    names.Release(2, u"x");
    EXPECT_FALSE(names.Exists(u"x"));
}

}  // namespace
}  // namespace cedev
