// Both client ends take only the reply that their request asked for: a
// server that answers a request with any other record is not followed.
#include "protocol/protocol.h"
#include "socket/device_socket.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace cedev {
namespace {

bool ReadFully(int fd, void* data, size_t size)
{
    return recv(fd, data, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

// A device server of one connection that greets its client and answers
// every later request, with the request's serial, by a record of `answer`.
class OutOfTurnServer {
public:
    explicit OutOfTurnServer(MessageId answer) : answer_(answer)
    {
        char pattern[] = "/tmp/cedev-reply-XXXXXX";
        directory_ = mkdtemp(pattern);
        const std::string path = (directory_ / kSocketName).string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(listenFd_, 1), 0);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OutOfTurnServer()
    {
        thread_.join();
        close(listenFd_);
        std::filesystem::remove_all(directory_);
    }
    const std::filesystem::path& Directory() const { return directory_; }

private:
    void Serve()
    {
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        MessageHeader header{};
        while (ReadFully(client, &header, sizeof(header))) {
            std::vector<char> body(header.size - sizeof(header));
            if (!ReadFully(client, body.data(), body.size()))
                break;
            if (header.id == MessageId::Hello) {
                Answer(client, header.serial, MessageId::HelloReply,
                       HelloReply{1, kProtocolVersion, 240, 320, TaskbarHeight(240, 320), 0});
            } else {
                Answer(client, header.serial, answer_, std::vector<char>(BodySize(answer_)));
            }
        }
        close(client);
    }
    static void Answer(int client, uint32_t serial, MessageId id, const std::vector<char>& body)
    {
        const MessageHeader header{uint32_t(sizeof(header) + body.size()), id, 0, serial};
        ASSERT_EQ(send(client, &header, sizeof(header), MSG_NOSIGNAL), ssize_t(sizeof(header)));
        ASSERT_EQ(send(client, body.data(), body.size(), MSG_NOSIGNAL), ssize_t(body.size()));
    }
    template <class Body>
    static void Answer(int client, uint32_t serial, MessageId id, const Body& body)
    {
        const auto* bytes = reinterpret_cast<const char*>(&body);
        Answer(client, serial, id, std::vector<char>(bytes, bytes + sizeof(body)));
    }

    MessageId answer_;
    std::filesystem::path directory_;
    int listenFd_ = -1;
    std::thread thread_;
};

TEST(ReplyCheckTest, TheToolsSocketTakesOnlyTheReplyItAskedFor)
{
    const struct {
        const char* name;
        MessageId answer;
        bool taken;
    } rows[] = {
        {"its own reply", MessageId::SyncReply, true},
        {"the reply of another request", MessageId::InjectPenReply, false},
        {"an event with the request's serial", MessageId::PenEvent, false},
    };
    for (const auto& row : rows) {
        OutOfTurnServer server(row.answer);
        DeviceSocket socket;
        ASSERT_TRUE(socket.Connect(server.Directory())) << row.name;
        ASSERT_TRUE(socket.Greet()) << row.name;
        EXPECT_EQ(socket.Call<SyncReply>(Sync{}).has_value(), row.taken) << row.name;
    }
}

// libce has no caller to hand a refusal to: the program ends, as when the
// server is gone, and says which request got which record.
TEST(ReplyCheckDeathTest, LibceEndsTheProgramOnAReplyItDidNotAskFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OutOfTurnServer server(MessageId::InjectPenReply);
            setenv(CEDEV_DEVICE_ENV, server.Directory().c_str(), 1);
            CeWaitIdle();
        },
        testing::ExitedWithCode(69),
        "answered request " + std::to_string(unsigned(MessageId::Sync)) + " with record " +
            std::to_string(unsigned(MessageId::InjectPenReply)));
}

}  // namespace
}  // namespace cedev
