// The tables that follow from the protocol's one list of records agree with
// each other and keep the ids that the wire carries.
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <map>

namespace cedev {
namespace {

constexpr uint16_t kLastId = static_cast<uint16_t>(MessageId::Count) - 1;

TEST(ProtocolRecordsTest, EveryIdHasAKindABodyAndAPlaceInTheRecord)
{
    for (uint16_t value = 1; value <= kLastId; ++value) {
        const auto id = static_cast<MessageId>(value);
        SCOPED_TRACE(value);
        EXPECT_NE(KindOf(id), RecordKind::None);
        EXPECT_GT(BodySize(id), 0u);
        EXPECT_LE(sizeof(MessageHeader) + BodySize(id), kMaxRecordSize);
    }
    for (MessageId outside : {MessageId::None, MessageId::Count, static_cast<MessageId>(999)}) {
        EXPECT_EQ(KindOf(outside), RecordKind::None);
        EXPECT_EQ(BodySize(outside), 0u);
        EXPECT_EQ(ReplyTo(outside), MessageId::None);
        EXPECT_FALSE(ClientMaySend(outside));
    }
}

TEST(ProtocolRecordsTest, EachRequestHasOneReplyAndEachReplyOneRequest)
{
    std::map<MessageId, MessageId> requestOf;
    for (uint16_t value = 1; value <= kLastId; ++value) {
        const auto id = static_cast<MessageId>(value);
        SCOPED_TRACE(value);
        const MessageId reply = ReplyTo(id);
        if (KindOf(id) != RecordKind::Request) {
            EXPECT_EQ(reply, MessageId::None);
            continue;
        }
        EXPECT_EQ(KindOf(reply), RecordKind::Reply);
        EXPECT_TRUE(requestOf.emplace(reply, id).second) << "a reply answers two requests";
    }
    for (uint16_t value = 1; value <= kLastId; ++value) {
        const auto id = static_cast<MessageId>(value);
        if (KindOf(id) == RecordKind::Reply) {
            EXPECT_TRUE(requestOf.count(id)) << "reply " << value << " answers no request";
        }
    }
}

// What the server reads from a client is exactly the requests and notes.
TEST(ProtocolRecordsTest, AClientSendsRequestsAndNotesOnly)
{
    for (uint16_t value = 1; value <= kLastId; ++value) {
        const auto id = static_cast<MessageId>(value);
        const RecordKind kind = KindOf(id);
        SCOPED_TRACE(value);
        EXPECT_EQ(ClientMaySend(id), kind == RecordKind::Request || kind == RecordKind::Note);
        if (ClientDescriptors(id) > 0) {
            EXPECT_TRUE(ClientMaySend(id));
        }
    }
}

// A record's id is its place in the list. These rows are the ids that
// protocol version 6 carries: a record moved or put in the middle changes
// them, and a peer of the same version would read it as another.
TEST(ProtocolRecordsTest, IdsKeepTheirPlaces)
{
    static_assert(kProtocolVersion == 6, "a new version may renumber; update the rows with it");
    const struct {
        MessageId id;
        uint16_t value;
        RecordKind kind;
        uint32_t bodySize;
    } rows[] = {
        {MessageId::Hello, 1, RecordKind::Request, sizeof(Hello)},
        {MessageId::HelloReply, 2, RecordKind::Reply, sizeof(HelloReply)},
        {MessageId::SyncReply, 26, RecordKind::Reply, sizeof(SyncReply)},
        {MessageId::Damage, 27, RecordKind::Note, sizeof(Damage)},
        {MessageId::SendReply, 29, RecordKind::Note, sizeof(SendReply)},
        {MessageId::PostedMessageEvent, 30, RecordKind::Event, sizeof(PostedMessageEvent)},
        {MessageId::KeyEvent, 35, RecordKind::Event, sizeof(KeyEvent)},
        {MessageId::StartProcess, 36, RecordKind::Request, sizeof(StartProcess)},
        {MessageId::WatchScreenReply, 51, RecordKind::Reply, sizeof(WatchScreenReply)},
        {MessageId::IdleReport, 52, RecordKind::Note, sizeof(IdleReport)},
        {MessageId::ScreenDamageEvent, 56, RecordKind::Event, sizeof(ScreenDamageEvent)},
        {MessageId::WindowInfo, 57, RecordKind::Request, sizeof(WindowInfo)},
        {MessageId::SetExStyleReply, 62, RecordKind::Reply, sizeof(SetExStyleReply)},
        {MessageId::WindowDumpReport, 67, RecordKind::Note, sizeof(WindowDumpReport)},
        {MessageId::WindowDumpQueryEvent, 68, RecordKind::Event, sizeof(WindowDumpQueryEvent)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(static_cast<uint16_t>(row.id), row.value);
        EXPECT_EQ(KindOf(row.id), row.kind);
        EXPECT_EQ(BodySize(row.id), row.bodySize);
    }
    EXPECT_EQ(static_cast<uint16_t>(MessageId::Count), 69);
}

}  // namespace
}  // namespace cedev
