#include "cli/device_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

namespace cedev::cli {

DeviceSocket::~DeviceSocket()
{
    if (fd_ >= 0)
        close(fd_);
}

bool DeviceSocket::Connect(const std::filesystem::path& device)
{
    const std::string path = (device / kSocketName).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    path.copy(address.sun_path, path.size());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

std::optional<HelloReply> DeviceSocket::Greet()
{
    Hello hello{};
    hello.version = kProtocolVersion;
    hello.pid = static_cast<int32_t>(getpid());
    std::u16string(u"cedev").copy(hello.imageName, kImageNameChars - 1);
    if (!Write(MessageId::Hello, &hello, sizeof(hello)))
        return std::nullopt;
    std::vector<char> body;
    if (!ReadReply(MessageId::HelloReply, body))
        return std::nullopt;
    HelloReply reply{};
    std::memcpy(&reply, body.data(), std::min(body.size(), sizeof(reply)));
    return reply;
}

bool DeviceSocket::Write(MessageId id, const void* body, size_t size)
{
    MessageHeader header{static_cast<uint32_t>(sizeof(MessageHeader) + size), id, 0, ++serial_};
    const auto* headerBytes = reinterpret_cast<const char*>(&header);
    std::vector<char> record(headerBytes, headerBytes + sizeof(header));
    record.insert(record.end(), static_cast<const char*>(body), static_cast<const char*>(body) + size);
    size_t sent = 0;
    while (sent < record.size()) {
        ssize_t n = send(fd_, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool DeviceSocket::ReadExactly(void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // Descriptors that come with a record are not wanted here; without a
        // control buffer the kernel closes them.
        ssize_t n = recv(fd_, bytes, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool DeviceSocket::ReadReply(MessageId id, std::vector<char>& body)
{
    for (;;) {
        MessageHeader header{};
        if (!ReadExactly(&header, sizeof(header)) || header.size < sizeof(header) || header.size > kMaxRecordSize)
            return false;
        body.resize(header.size - sizeof(header));
        if (!ReadExactly(body.data(), body.size()))
            return false;
        if (header.id == id && header.serial == serial_) {
            body.resize(std::max<size_t>(body.size(), BodySize(id)));
            return true;
        }
    }
}

void DeviceSocket::WaitClosed()
{
    char buffer[4096];
    for (;;) {
        ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            return;
    }
}

int DeviceSocket::ServerPid() const
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

}  // namespace cedev::cli
