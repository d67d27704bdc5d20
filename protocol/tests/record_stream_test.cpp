// The record stream that every end of the device socket reads and writes
// through: records whole however the bytes arrive, each with the
// descriptors its header counts.
#include "protocol/record_stream.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace cedev {
namespace {

class RecordStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_), 0); }
    void TearDown() override
    {
        close(ends_[0]);
        close(ends_[1]);
    }
    // Reads until a whole record has arrived, a byte at a time when `bytewise`.
    bool NextRecord(RecordStream& stream, MessageHeader& header, std::vector<char>& body, std::vector<int>& fds,
                    bool bytewise)
    {
        while (!stream.PeekHeader(header) || !stream.Whole(header)) {
            if (stream.Receive(MSG_DONTWAIT, bytewise ? 1 : RecordStream::kChunk) <= 0)
                return false;
        }
        stream.Take(header, body, fds);
        return true;
    }
    int ends_[2] = {-1, -1};
};

TEST_F(RecordStreamTest, RecordsArriveWholeWithTheirOwnDescriptors)
{
    for (bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "a byte per read" : "all at once");
        RecordStream writer(ends_[0]);
        RecordStream reader(ends_[1]);
        const int passed = eventfd(0, EFD_CLOEXEC);
        const SendMessage send{0x10, 0x400, 0, 1, 2};
        const Sync sync{7};
        ASSERT_TRUE(writer.Send(MessageId::SendMessage, 3, &send, sizeof(send), &passed, 1));
        ASSERT_TRUE(writer.Send(MessageId::Sync, 4, &sync, sizeof(sync)));
        close(passed);

        MessageHeader header{};
        std::vector<char> body;
        std::vector<int> fds;
        ASSERT_TRUE(NextRecord(reader, header, body, fds, bytewise));
        EXPECT_EQ(header.id, MessageId::SendMessage);
        EXPECT_EQ(header.serial, 3u);
        EXPECT_EQ(body.size(), sizeof(send));
        ASSERT_EQ(fds.size(), 1u);
        EXPECT_EQ(write(fds[0], "\1\0\0\0\0\0\0\0", 8), 8) << "the descriptor is the eventfd that was sent";
        close(fds[0]);

        ASSERT_TRUE(NextRecord(reader, header, body, fds, bytewise));
        EXPECT_EQ(header.id, MessageId::Sync);
        EXPECT_EQ(header.serial, 4u);
        EXPECT_TRUE(fds.empty());
        EXPECT_EQ(reader.Buffered(), 0u);
        EXPECT_EQ(reader.WaitingDescriptors(), 0u);
    }
}

TEST_F(RecordStreamTest, OnlySizesOfTheConversationAreFramed)
{
    const struct {
        uint32_t size;
        bool framed;
    } rows[] = {
        {0, false},
        {sizeof(MessageHeader) - 1, false},
        {sizeof(MessageHeader), true},
        {kMaxRecordSize, true},
        {kMaxRecordSize + 1, false},
    };
    for (const auto& row : rows) {
        const MessageHeader header{row.size, MessageId::Sync, 0, 1};
        EXPECT_EQ(RecordStream::Framed(header), row.framed) << row.size;
    }
}

TEST_F(RecordStreamTest, ARecordLargerThanAnyIsNotSent)
{
    RecordStream writer(ends_[0]);
    std::vector<char> body(kMaxRecordSize);
    EXPECT_FALSE(writer.Send(MessageId::Sync, 1, body.data(), body.size()));
    RecordStream reader(ends_[1]);
    EXPECT_LT(reader.Receive(MSG_DONTWAIT), 0) << "nothing of it reached the socket";
}

}  // namespace
}  // namespace cedev
