// Descriptors beside a record on the device socket: every end packs them
// into a message's control data (SCM_RIGHTS) and unpacks them these ways.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstring>

namespace cedev {

// Control data with room for `count` descriptors.
template <size_t count>
struct DescriptorRoom {
    alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(int) * count)];
};

// Sends `fds` with `msg`, in `room`, which holds at least that many.
template <size_t capacity>
void AttachDescriptors(msghdr& msg, DescriptorRoom<capacity>& room, const int* fds, size_t count)
{
    msg.msg_control = room.bytes;
    msg.msg_controllen = CMSG_SPACE(sizeof(int) * count);
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * count);
    std::memcpy(CMSG_DATA(c), fds, sizeof(int) * count);
}

// Lets `msg` receive descriptors into all of `room`.
template <size_t capacity>
void ReceiveDescriptorsInto(msghdr& msg, DescriptorRoom<capacity>& room)
{
    msg.msg_control = room.bytes;
    msg.msg_controllen = sizeof(room.bytes);
}

// Appends the descriptors that arrived with `msg` to `fds`.
template <class Container>
void CollectDescriptors(msghdr& msg, Container& fds)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(fd));
            fds.push_back(fd);
        }
    }
}

}  // namespace cedev
