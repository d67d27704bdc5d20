// A client of the device server that speaks the protocol by hand over a raw
// socket, for tests that need what libce would never send or would hide.
#pragma once

#include "protocol/descriptors.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace cedev::test {

inline int ConnectToServer(const std::filesystem::path& device)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (device / kSocketName).string();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return fd;
}

template <class T>
void SendRecord(int fd, const T& body, uint32_t serial, uint32_t sizeOverride = 0)
{
    MessageHeader header{sizeOverride ? sizeOverride : uint32_t(sizeof(header) + sizeof(body)), T::kId, 0, serial};
    ASSERT_EQ(write(fd, &header, sizeof(header)), ssize_t(sizeof(header)));
    ASSERT_EQ(write(fd, &body, sizeof(body)), ssize_t(sizeof(body)));
}

// A record with one descriptor beside it, as libce sends a transfer.
template <class T>
void SendRecordWithFd(int fd, const T& body, uint32_t serial, int passFd)
{
    char record[sizeof(MessageHeader) + sizeof(T)];
    const MessageHeader header{uint32_t(sizeof(record)), T::kId, 1, serial};
    std::memcpy(record, &header, sizeof(header));
    std::memcpy(record + sizeof(header), &body, sizeof(body));
    iovec iov{record, sizeof(record)};
    DescriptorRoom<1> control;
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    AttachDescriptors(msg, control, &passFd, 1);
    ASSERT_EQ(sendmsg(fd, &msg, MSG_NOSIGNAL), ssize_t(sizeof(record)));
}

// The next record of type T, skipping the events before it, and the
// descriptor that came with it (-1 when none did).
template <class T>
T NextRecordWithFd(int fd, int& received)
{
    T record{};
    received = -1;
    for (;;) {
        MessageHeader header{};
        iovec iov{&header, sizeof(header)};
        DescriptorRoom<1> control;
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        ReceiveDescriptorsInto(msg, control);
        if (recvmsg(fd, &msg, MSG_WAITALL | MSG_CMSG_CLOEXEC) != ssize_t(sizeof(header)))
            break;
        std::vector<char> body(header.size - sizeof(header));
        if (recv(fd, body.data(), body.size(), MSG_WAITALL) != ssize_t(body.size()))
            break;
        std::vector<int> fds;
        CollectDescriptors(msg, fds);
        if (header.id != T::kId || body.size() != sizeof(T)) {
            for (int unwanted : fds)
                close(unwanted);
            continue;
        }
        std::memcpy(&record, body.data(), sizeof(record));
        received = fds.empty() ? -1 : fds.front();
        return record;
    }
    ADD_FAILURE() << "the connection ended before record " << int(T::kId);
    return record;
}

// The next record's header and body; false at the end of the stream. The
// descriptors a record carries are closed on arrival.
inline bool ReceiveRecord(int fd, MessageHeader& header, std::vector<char>& body)
{
    if (recv(fd, &header, sizeof(header), MSG_WAITALL) != ssize_t(sizeof(header)))
        return false;
    body.resize(header.size - sizeof(header));
    return recv(fd, body.data(), body.size(), MSG_WAITALL) == ssize_t(body.size());
}

inline void SendHello(int fd, uint32_t version = kProtocolVersion)
{
    Hello hello{};
    hello.version = version;
    hello.pid = getpid();
    SendRecord(fd, hello, 1);
}

// The next record of type T, skipping the events before it.
template <class T>
T NextRecord(int fd)
{
    MessageHeader header{};
    std::vector<char> body;
    T record{};
    while (ReceiveRecord(fd, header, body)) {
        if (header.id == T::kId) {
            std::memcpy(&record, body.data(), sizeof(record));
            return record;
        }
    }
    ADD_FAILURE() << "the connection ended before record " << int(T::kId);
    return record;
}

}  // namespace cedev::test
