#include "socket/device_socket.h"


#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace cedev {

DeviceSocket::~DeviceSocket()
{
    CloseReceived();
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
    stream_ = std::make_unique<RecordStream>(fd_);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

std::optional<HelloReply> DeviceSocket::Greet(const std::u16string& imageName)
{
    Hello hello{};
    hello.version = kProtocolVersion;
    hello.pid = static_cast<int32_t>(getpid());
    imageName.copy(hello.imageName, kImageNameChars - 1);
    // A server of another version answers with a shorter or longer reply;
    // Read pads the body, so `accepted` and `serverVersion` still read.
    return Call<HelloReply>(hello);
}

bool DeviceSocket::Write(MessageId id, const void* body, size_t size)
{
    return stream_ && stream_->Send(id, ++serial_, body, size);
}

bool DeviceSocket::Fill(size_t bytes)
{
    while (stream_->Buffered() < bytes) {
        ssize_t n = stream_->Receive(0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
    }
    return true;
}

void DeviceSocket::CloseReceived()
{
    for (int fd : received_)
        close(fd);
    received_.clear();
}

int DeviceSocket::TakeDescriptor()
{
    if (received_.empty())
        return -1;
    const int fd = received_.front();
    received_.erase(received_.begin());
    return fd;
}

bool DeviceSocket::Read(Record& record)
{
    CloseReceived();
    MessageHeader& header = record.header;
    if (!stream_ || !Fill(sizeof(header)) || !stream_->PeekHeader(header))
        return false;
    if (!RecordStream::Framed(header) || !Fill(header.size))
        return false;
    stream_->Take(header, record.body, received_);
    record.body.resize(std::max<size_t>(record.body.size(), BodySize(header.id)));
    return true;
}

// Records of other serials (events, replies to sends not waited for) are
// passed over; a record of this serial that is not the reply the request
// names is refused, as a server that answers out of turn cannot be followed.
bool DeviceSocket::ReadReply(MessageId id, Record& record)
{
    while (Read(record)) {
        if (record.header.serial == serial_)
            return record.header.id == id;
    }
    return false;
}

bool DeviceSocket::SetReadTimeout(std::chrono::milliseconds limit)
{
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
    timeval time{static_cast<time_t>(micro / 1000000), static_cast<suseconds_t>(micro % 1000000)};
    return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof(time)) == 0;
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

void DeviceSocket::ShutDown()
{
    shutdown(fd_, SHUT_RDWR);
}

int DeviceSocket::ServerPid() const
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

}  // namespace cedev
