#include "user/device_connection.h"

#include "kernel/clock.h"
#include "kernel/device_dir.h"
#include "kernel/named_objects.h"
#include "kernel/trace.h"
#include "protocol/record_stream.h"

#include <ce/cedev.h>
#include <ce/kernel.h>
#include "user/device_events.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ce {

namespace {

using cedev::MessageHeader;
using cedev::MessageId;

// The screen shows at most this many milliseconds' worth of frames apart.
constexpr DWORD kRefreshPeriodMs = 16;

void Merge(std::vector<cedev::Damage>& held, const cedev::Damage& note)
{
    for (cedev::Damage& d : held)
        if (d.window == note.window) {
            d.rect = {std::min(d.rect.left, note.rect.left), std::min(d.rect.top, note.rect.top),
                      std::max(d.rect.right, note.rect.right), std::max(d.rect.bottom, note.rect.bottom)};
            return;
        }
    held.push_back(note);
}

// The exit status of a program that needs a device and has none.
constexpr int kNoDeviceExit = 69;

[[noreturn]] void EndProgram(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(kNoDeviceExit);
}

std::u16string ImageName()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string name = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("unknown");
    name = name.substr(name.find_last_of('/') + 1);
    return std::u16string(name.begin(), name.end());
}

// The device-wide namespace of kernel object names, through the server.
class DeviceNames final : public DeviceNameService {
public:
    bool Claim(const std::u16string& name) override
    {
        DeviceConnection* device = DeviceConnection::IfConfigured();
        if (!device)
            return false;
        cedev::ClaimName request{};
        name.copy(request.name, cedev::kObjectNameChars - 1);
        return device->Call<cedev::ClaimNameReply>(request).existedElsewhere != 0;
    }
    void Release(const std::u16string& name) override
    {
        // Only a connected process has claimed anything.
        if (DeviceConnection* device = DeviceConnection::IfConnected()) {
            cedev::ReleaseName note{};
            name.copy(note.name, cedev::kObjectNameChars - 1);
            device->Notify(note);
        }
    }
};

DeviceNames g_names;
std::mutex g_connectLock;
DeviceConnection* g_connection = nullptr;

[[maybe_unused]] const bool g_namesInstalled = [] {
    InstallDeviceNameService(&g_names);
    return true;
}();

}  // namespace

DeviceConnection* DeviceConnection::IfConnected()
{
    std::lock_guard guard(g_connectLock);
    return g_connection;
}

DeviceConnection* DeviceConnection::IfConfigured()
{
    if (DeviceDirectory().empty())
        return IfConnected();
    return &Get();
}

DeviceConnection& DeviceConnection::Get()
{
    std::lock_guard guard(g_connectLock);
    if (g_connection)
        return *g_connection;
    const std::string directory = DeviceDirectory().string();
    const std::string howTo = "start one with: cedevd --device DIR --screen 240x320, and set " CEDEV_DEVICE_ENV "=DIR";
    if (directory.empty())
        EndProgram("cedev: this program needs a device and " CEDEV_DEVICE_ENV " is not set; " + howTo);
    // Never destroyed: the reader thread runs until the process ends.
    auto* connection = new DeviceConnection(DeviceEvents());
    std::string failure;
    if (!connection->Connect(directory, failure))
        EndProgram("cedev: " + failure + "; " + howTo);
    g_connection = connection;
    std::thread([connection] { connection->ReaderLoop(); }).detach();
    return *g_connection;
}

bool DeviceConnection::Connect(const std::string& directory, std::string& failure)
{
    const std::string path = directory + "/" + cedev::kSocketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    stream_ = std::make_unique<cedev::RecordStream>(fd_);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    readerPoll_ = epoll_create1(EPOLL_CLOEXEC);
    damageSentAt_ = Clock::Instance().Now() - kRefreshPeriodMs;
    if (path.size() >= sizeof(address.sun_path) || fd_ < 0 || readerPoll_ < 0) {
        failure = "cannot reach the device at " + directory;
        return false;
    }
    path.copy(address.sun_path, path.size());
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        failure = "no device is running at " + directory;
        return false;
    }
    for (int fd : {fd_, wakeFd_}) {
        epoll_event event{EPOLLIN, {.fd = fd}};
        if (fd >= 0)
            epoll_ctl(readerPoll_, EPOLL_CTL_ADD, fd, &event);
    }
    return Greet(failure);
}

bool DeviceConnection::Greet(std::string& failure)
{
    cedev::Hello hello{};
    hello.version = cedev::kProtocolVersion;
    hello.pid = static_cast<int32_t>(getpid());
    ImageName().copy(hello.imageName, cedev::kImageNameChars - 1);
    Write(MessageId::Hello, 1, &hello, sizeof(hello));
    MessageHeader header{};
    std::vector<char> body;
    std::vector<int> fds;
    if (!ReadRecord(header, body, fds) || header.id != MessageId::HelloReply || body.size() < 8) {
        failure = "the device server at this device did not answer";
        return false;
    }
    cedev::HelloReply reply{};
    std::memcpy(&reply, body.data(), std::min(body.size(), sizeof(reply)));
    if (!reply.accepted) {
        failure = "the device server speaks protocol version " + std::to_string(reply.serverVersion) +
                  " and this program version " + std::to_string(cedev::kProtocolVersion) +
                  "; run a device server of the same build";
        return false;
    }
    screenWidth_ = reply.screenWidth;
    screenHeight_ = reply.screenHeight;
    taskbarHeight_ = reply.taskbarHeight;
    screenFd_ = fds.empty() ? -1 : fds.front();
    void* screen = mmap(nullptr, static_cast<size_t>(screenWidth_) * screenHeight_ * 2, PROT_READ, MAP_SHARED,
                        screenFd_, 0);
    screen_ = screen == MAP_FAILED ? nullptr : static_cast<const uint16_t*>(screen);
    return true;
}

void DeviceConnection::Rotated(int width, int height, int taskbarHeight)
{
    screenWidth_ = width;
    screenHeight_ = height;
    taskbarHeight_ = taskbarHeight;
}

void DeviceConnection::Write(MessageId id, uint32_t serial, const void* body, size_t size, int passFd)
{
    std::lock_guard guard(writeLock_);
    SendHeldDamageLocked();
    SendLocked(id, serial, body, size, passFd);
}

// A write that fails leaves the end of the connection to the reader.
void DeviceConnection::SendLocked(MessageId id, uint32_t serial, const void* body, size_t size, int passFd)
{
    CE_TRACE(Protocol, "send id=%u serial=%u size=%u fds=%u", static_cast<unsigned>(id), serial,
             static_cast<unsigned>(sizeof(MessageHeader) + size), passFd >= 0 ? 1u : 0u);
    stream_->Send(id, serial, body, size, passFd >= 0 ? &passFd : nullptr, passFd >= 0 ? 1 : 0);
}

void DeviceConnection::SendHeldDamageLocked()
{
    if (heldDamage_.empty())
        return;
    for (const cedev::Damage& note : heldDamage_)
        SendLocked(MessageId::Damage, 0, &note, sizeof(note));
    heldDamage_.clear();
    damageSentAt_ = Clock::Instance().Now();
    damageTimerSet_ = false;
}

void DeviceConnection::ReportDamage(const cedev::Damage& note)
{
    std::lock_guard guard(writeLock_);
    Merge(heldDamage_, note);
    // Unsigned: a clock set back (a manual clock started) counts as due.
    if (wakeFd_ < 0 || Clock::Instance().Now() - damageSentAt_ >= kRefreshPeriodMs) {
        SendHeldDamageLocked();
        return;
    }
    if (!damageTimerSet_) {
        damageTimerSet_ = true;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
    }
}

std::vector<char> DeviceConnection::CallRaw(MessageId id, const void* body, size_t size, MessageId replyId,
                                            std::vector<int>* fds, int passFd)
{
    PendingCall call;
    uint32_t serial;
    bool nested;
    {
        std::lock_guard guard(callLock_);
        serial = nextSerial_++;
        pending_[serial] = &call;
        nested = reading_ == std::this_thread::get_id();
        // Before the request goes: a reply that came before the reader
        // thread stopped watching would wake it for nothing.
        if (reading_ == std::thread::id())
            TakeReadRoleLocked();
    }
    Write(id, serial, body, size, passFd);
    AwaitReply(call, nested);
    {
        std::lock_guard guard(callLock_);
        pending_.erase(serial);
    }
    if (!call.done)
        EndProgram("cedev: the device server has gone away");
    if (call.answer != replyId)
        EndProgram("cedev: the device server answered request " + std::to_string(static_cast<unsigned>(id)) +
                   " with record " + std::to_string(static_cast<unsigned>(call.answer)));
    if (call.body.size() < cedev::BodySize(replyId))
        call.body.resize(cedev::BodySize(replyId));
    if (fds)
        *fds = std::move(call.fds);
    else
        for (int fd : call.fds)
            close(fd);
    return std::move(call.body);
}

// The caller reads for itself while the role is free or passed to it, and
// sleeps while another thread reads, which hands it its reply. A handler
// that calls from inside the read role (`nested`) reads on with the role
// it holds, and keeps it for the read it was called from.
void DeviceConnection::AwaitReply(PendingCall& call, bool nested)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(callLock_);
    while (!call.done && !broken_) {
        if (reading_ == std::thread::id())
            TakeReadRoleLocked();
        if (reading_ != self) {
            call.waiting = true;
            call.turn.wait(lock);
            call.waiting = false;
            continue;
        }
        lock.unlock();
        MessageHeader header{};
        std::vector<char> body;
        std::vector<int> fds;
        const bool read = ReadRecord(header, body, fds);
        if (read)
            Dispatch(header, body, fds);
        lock.lock();
        if (!read)
            BreakLocked();
    }
    if (nested || reading_ != self)
        return;
    // Records already read are handled before the role goes: the socket
    // would not wake the next reader for them.
    lock.unlock();
    MessageHeader header{};
    std::vector<char> body;
    std::vector<int> fds;
    while (TakeBuffered(header, body, fds))
        Dispatch(header, body, fds);
    lock.lock();
    PassReadRoleLocked();
}

// A caller takes the role from nobody: the reader thread, asleep in its
// poll, stops watching the socket, so that the caller's reply wakes the
// caller alone.
void DeviceConnection::TakeReadRoleLocked()
{
    reading_ = std::this_thread::get_id();
    WatchForReader(false);
}

// To a caller that waits, or else to the reader thread, which watches the
// socket again and wakes at once if a record has come.
void DeviceConnection::PassReadRoleLocked()
{
    reading_ = std::thread::id();
    PendingCall* next = WaitingCallerLocked();
    WatchForReader(next == nullptr);
    if (next)
        next->turn.notify_one();
}

// A call whose caller sleeps, its reply not yet come; null when none does.
DeviceConnection::PendingCall* DeviceConnection::WaitingCallerLocked() const
{
    for (const auto& [serial, call] : pending_)
        if (call->waiting && !call->done)
            return call;
    return nullptr;
}

void DeviceConnection::WatchForReader(bool watch)
{
    if (readerPoll_ < 0 || readerWatches_ == watch)
        return;
    readerWatches_ = watch;
    epoll_event event{EPOLLIN, {.fd = fd_}};
    epoll_ctl(readerPoll_, watch ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd_, &event);
}

void DeviceConnection::BreakLocked()
{
    broken_ = true;
    for (auto& [serial, waiting] : pending_)
        waiting->turn.notify_one();
}

// A reply most often comes within a round trip of the server's wake-up, far
// sooner than a sleeping caller is woken again: the caller looks for it
// without sleeping for a while first, handing its processor to any thread
// that can use it between looks.
constexpr auto kReplySpin = std::chrono::microseconds(150);

// A thread asleep in a stream socket's read is woken whenever the peer takes
// bytes this process sent, since that space notice reaches every sleeper on
// the socket: each note of drawing would wake the reader for nothing. poll
// sleeps only for the events it names. While damage is held back the wait
// ends after a refresh period of real time, and the damage goes out.
bool DeviceConnection::AwaitInput()
{
    const auto spinEnd = std::chrono::steady_clock::now() + kReplySpin;
    for (;;) {
        const bool spinning = std::chrono::steady_clock::now() < spinEnd;
        const int timeout = spinning ? 0 : DamageWaitMs();
        pollfd wait[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = poll(wait, wakeFd_ >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready == 0 && spinning) {
            std::this_thread::yield();
            continue;
        }
        if (ready == 0)
            SendDueDamage();
        uint64_t count = 0;
        if (ready > 0 && (wait[1].revents & POLLIN))
            [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
        if (ready > 0 && wait[0].revents)
            return true;
    }
}

// The reader thread's sleep, which sees the socket only while no caller
// reads it; false once it cannot wait.
bool DeviceConnection::AwaitReaderTurn()
{
    for (;;) {
        const int timeout = DamageWaitMs();
        epoll_event events[2];
        const int ready = epoll_wait(readerPoll_, events, 2, timeout);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready == 0)
            SendDueDamage();
        bool readable = false;
        for (int i = 0; i < ready; ++i) {
            uint64_t count = 0;
            if (events[i].data.fd == wakeFd_)
                [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
            else
                readable = true;
        }
        if (readable)
            return true;
    }
}

// How long a thread that waits on the socket may sleep: a refresh period
// while damage is held back, else until something comes.
int DeviceConnection::DamageWaitMs()
{
    std::lock_guard guard(writeLock_);
    return damageTimerSet_ ? static_cast<int>(kRefreshPeriodMs) : -1;
}

void DeviceConnection::SendDueDamage()
{
    std::lock_guard guard(writeLock_);
    SendHeldDamageLocked();
}

// Waits for the bytes; the poll comes first, as a caller's reply is never
// there yet when it starts to read.
bool DeviceConnection::Fill(size_t bytes)
{
    while (stream_->Buffered() < bytes) {
        if (!AwaitInput())
            return false;
        const ssize_t n = stream_->Receive(MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
    }
    return true;
}

bool DeviceConnection::ReadRecord(MessageHeader& header, std::vector<char>& body, std::vector<int>& fds)
{
    if (!Fill(sizeof(MessageHeader)) || !stream_->PeekHeader(header))
        return false;
    if (!cedev::RecordStream::Framed(header) || !Fill(header.size))
        return false;
    return TakeBuffered(header, body, fds);
}

// The next record when all of it has been read already.
bool DeviceConnection::TakeBuffered(MessageHeader& header, std::vector<char>& body, std::vector<int>& fds)
{
    if (!stream_->PeekHeader(header) || !cedev::RecordStream::Framed(header) || !stream_->Whole(header))
        return false;
    stream_->Take(header, body, fds);
    CE_TRACE(Protocol, "receive id=%u serial=%u size=%u fds=%zu", static_cast<unsigned>(header.id), header.serial,
             header.size, fds.size());
    return true;
}

namespace {

thread_local int t_handlingEvent = 0;

}  // namespace

bool DeviceConnection::HandlingEvent()
{
    return t_handlingEvent > 0;
}

// The caller's own last error and errno are not the event's to change.
void DeviceConnection::HandleEvent(MessageId id, const std::vector<char>& body, std::vector<int>& fds) const
{
    const DeviceEventHandler handler = events_[cedev::records::Index(id)];
    if (handler && cedev::KindOf(id) == cedev::RecordKind::Event && body.size() == cedev::BodySize(id)) {
        const DWORD lastError = GetLastError();
        const int savedErrno = errno;
        ++t_handlingEvent;
        handler(body, fds);
        --t_handlingEvent;
        SetLastError(lastError);
        errno = savedErrno;
    }
    for (int fd : fds)
        if (fd >= 0)
            close(fd);  // those no handler took
}

// Events to the table; a reply to the slot of the call that waits for it,
// waking its caller unless that is the reading thread itself.
void DeviceConnection::Dispatch(const MessageHeader& header, std::vector<char>& body, std::vector<int>& fds)
{
    if (header.serial == 0) {
        HandleEvent(header.id, body, fds);
        return;
    }
    std::lock_guard guard(callLock_);
    auto it = pending_.find(header.serial);
    if (it == pending_.end()) {
        for (int fd : fds)
            close(fd);
        return;
    }
    PendingCall& call = *it->second;
    call.answer = header.id;
    call.body = std::move(body);
    call.fds = std::move(fds);
    call.done = true;
    if (call.waiting)
        call.turn.notify_one();
}

// What the socket has now, without waiting for more; the role goes to a
// caller as soon as one waits. False once the connection has ended.
bool DeviceConnection::ReadAvailable()
{
    MessageHeader header{};
    std::vector<char> body;
    std::vector<int> fds;
    for (;;) {
        while (TakeBuffered(header, body, fds)) {
            Dispatch(header, body, fds);
            std::lock_guard guard(callLock_);
            if (WaitingCallerLocked())
                return true;
        }
        if (stream_->PeekHeader(header) && !cedev::RecordStream::Framed(header))
            return false;
        const ssize_t n = stream_->Receive(MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (n < 0 && errno == EAGAIN)
            return true;
    }
}

// Reads whenever no caller does, so that events flow while nobody calls.
void DeviceConnection::ReaderLoop()
{
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        const bool awake = AwaitReaderTurn();
        std::unique_lock lock(callLock_);
        if (!awake || broken_)
            return BreakLocked();
        if (reading_ != std::thread::id() || WaitingCallerLocked())
            continue;
        reading_ = self;
        lock.unlock();
        const bool open = ReadAvailable();
        lock.lock();
        if (!open)
            return BreakLocked();
        PassReadRoleLocked();
    }
}

}  // namespace ce
