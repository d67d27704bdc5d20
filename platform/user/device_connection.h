// libce's connection to the device server.
//
// The connection is made at the first call that needs the device (a window,
// a device-wide name, input injection). A program that needs the device when
// none runs prints one line saying how to start one and ends. Requests are
// answered in order; the caller blocks on its reply without holding any
// platform lock.
//
// One thread at a time reads the socket: it holds the read role. A caller
// that waits for its reply holds it and reads until the reply comes, so a
// round trip costs no hand-over between threads; when no caller waits, the
// process's reader thread holds it. Whoever reads hands each event to the
// table of handlers, which turns it into messages of the owning thread's
// queue exactly as the reader thread would, and each other caller's reply
// to that caller; the role then passes to a caller still waiting, or back
// to the reader thread, so no record is left unread.
#pragma once

#include "protocol/protocol.h"
#include "protocol/record_stream.h"

#include <ce/types.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ce {

// What the connection does with each event the server sends: the handler
// of each event id, given to the connection when it is made. The body has
// the size its id names. A handler that keeps one of `fds` takes it out
// (sets it to -1); the connection closes the rest.
using DeviceEventHandler = void (*)(const std::vector<char>& body, std::vector<int>& fds);
using DeviceEventTable = std::array<DeviceEventHandler, cedev::records::kIds>;

class DeviceConnection {
public:
    // The connection, made now if need be; never returns without one.
    static DeviceConnection& Get();
    // The connection when the process lives on a device (CEDEV_DEVICE is
    // set), null otherwise; a set but unreachable device ends the program as
    // Get does.
    static DeviceConnection* IfConfigured();
    // Whether a connection exists already; makes none.
    static DeviceConnection* IfConnected();
    // Whether the calling thread runs an event handler now. A handler may run
    // on a thread that owns windows (a caller that reads for its reply), yet
    // must act as on the reader thread: work for a window of the thread is
    // queued to it, never run inside the call.
    static bool HandlingEvent();

    // Sends `request` (with the descriptor `passFd` beside it when it is not
    // -1; it stays the caller's) and answers its reply, whose descriptors go
    // to `fds` or are closed. A server that answers with any other record
    // cannot be followed further, and the program ends as when it is gone.
    template <class Reply, class Request>
    Reply Call(const Request& request, std::vector<int>* fds = nullptr, int passFd = -1)
    {
        static_assert(cedev::ReplyTo(Request::kId) == Reply::kId, "a request is answered by its own reply");
        std::vector<char> body = CallRaw(Request::kId, &request, sizeof(request), Reply::kId, fds, passFd);
        Reply reply;
        std::memcpy(&reply, body.data(), sizeof(reply));
        return reply;
    }
    template <class Note>
    void Notify(const Note& note)
    {
        Write(Note::kId, 0, &note, sizeof(note));
    }
    // What a present changed on the screen. Reports go out at most once per
    // refresh period of the platform clock: frames the screen cannot show
    // apart would only wake the server. Damage held back is merged per
    // window and goes out ahead of the next record this process sends, or
    // from a thread that waits on the socket when the period has passed, so
    // the server still sees it before anything sent after it.
    void ReportDamage(const cedev::Damage& note);

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    int TaskbarHeight() const { return taskbarHeight_; }
    // A rotation: the screen keeps its memory and changes its shape.
    void Rotated(int width, int height, int taskbarHeight);
    // The composed screen, read-only, RGB 565 with a pitch of the width * 2.
    const uint16_t* Screen() const { return screen_; }
    int ScreenFd() const { return screenFd_; }

private:
    explicit DeviceConnection(const DeviceEventTable& events) : events_(events) {}
    bool Connect(const std::string& directory, std::string& failure);
    bool Greet(std::string& failure);
    void Write(cedev::MessageId id, uint32_t serial, const void* body, size_t size, int passFd = -1);
    void SendLocked(cedev::MessageId id, uint32_t serial, const void* body, size_t size, int passFd = -1);
    void SendHeldDamageLocked();
    int DamageWaitMs();
    void SendDueDamage();
    std::vector<char> CallRaw(cedev::MessageId id, const void* body, size_t size, cedev::MessageId replyId,
                              std::vector<int>* fds, int passFd);

    struct PendingCall {
        bool done = false;
        cedev::MessageId answer = cedev::MessageId::None;  // the id of the record that came
        std::vector<char> body;
        std::vector<int> fds;
        bool waiting = false;            // its caller sleeps on `turn`
        std::condition_variable turn;    // its reply came, or the read role is free
    };

    // Reading, by the thread that holds the read role.
    void AwaitReply(PendingCall& call, bool nested);
    void ReaderLoop();
    bool ReadAvailable();
    bool ReadRecord(cedev::MessageHeader& header, std::vector<char>& body, std::vector<int>& fds);
    bool TakeBuffered(cedev::MessageHeader& header, std::vector<char>& body, std::vector<int>& fds);
    bool Fill(size_t bytes);
    bool AwaitInput();
    bool AwaitReaderTurn();
    void Dispatch(const cedev::MessageHeader& header, std::vector<char>& body, std::vector<int>& fds);
    void HandleEvent(cedev::MessageId id, const std::vector<char>& body, std::vector<int>& fds) const;
    void TakeReadRoleLocked();
    void PassReadRoleLocked();
    PendingCall* WaitingCallerLocked() const;
    void WatchForReader(bool watch);
    void BreakLocked();

    const DeviceEventTable& events_;
    int fd_ = -1;
    std::mutex writeLock_;  // keeps records whole and in order; guards the held damage
    std::vector<cedev::Damage> heldDamage_;
    DWORD damageSentAt_ = 0;    // platform clock
    bool damageTimerSet_ = false;  // the threads that wait on the socket have been told
    int wakeFd_ = -1;           // tells them that damage is held
    std::mutex callLock_;   // guards what follows
    std::map<uint32_t, PendingCall*> pending_;
    uint32_t nextSerial_ = 1;
    bool broken_ = false;
    std::thread::id reading_;      // holds the read role; none when the role is free
    bool readerWatches_ = true;    // the socket is in the reader thread's poll
    int readerPoll_ = -1;          // the reader thread's epoll: the socket and wakeFd_

    // Sends under writeLock_; reads by the holder of the read role alone.
    std::unique_ptr<cedev::RecordStream> stream_;

    // Changed where a rotation event is handled.
    std::atomic<int> screenWidth_ = 0;
    std::atomic<int> screenHeight_ = 0;
    std::atomic<int> taskbarHeight_ = 0;
    const uint16_t* screen_ = nullptr;
    int screenFd_ = -1;
};

}  // namespace ce
