// libce's connection to the device server.
//
// The connection is made at the first call that needs the device (a window,
// a device-wide name, input injection). A program that needs the device when
// none runs prints one line saying how to start one and ends. Requests are
// answered in order; the caller blocks on its reply without holding any
// platform lock. One reader thread per process reads replies and events and
// turns events into messages of the owning thread's queue.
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
    // from the reader thread when the period has passed, so the server
    // still sees it before anything sent after it.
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
    void HandleEvent(cedev::MessageId id, const std::vector<char>& body, std::vector<int>& fds) const;
    bool Connect(const std::string& directory, std::string& failure);
    bool Greet(std::string& failure);
    void ReaderLoop();
    bool ReadRecord(cedev::MessageHeader& header, std::vector<char>& body, std::vector<int>& fds);
    bool Fill(size_t bytes);
    void Write(cedev::MessageId id, uint32_t serial, const void* body, size_t size, int passFd = -1);
    void SendLocked(cedev::MessageId id, uint32_t serial, const void* body, size_t size, int passFd = -1);
    void SendHeldDamageLocked();
    bool AwaitInput();
    std::vector<char> CallRaw(cedev::MessageId id, const void* body, size_t size, cedev::MessageId replyId,
                              std::vector<int>* fds, int passFd);

    struct PendingCall {
        bool done = false;
        cedev::MessageId answer = cedev::MessageId::None;  // the id of the record that came
        std::vector<char> body;
        std::vector<int> fds;
    };

    const DeviceEventTable& events_;
    int fd_ = -1;
    std::mutex writeLock_;  // keeps records whole and in order; guards the held damage
    std::vector<cedev::Damage> heldDamage_;
    DWORD damageSentAt_ = 0;    // platform clock
    bool damageTimerSet_ = false;  // the reader has been told to send it
    int wakeFd_ = -1;           // tells the reader that damage is held
    std::mutex callLock_;   // guards what follows
    std::condition_variable replied_;
    std::map<uint32_t, PendingCall*> pending_;
    uint32_t nextSerial_ = 1;
    bool broken_ = false;

    // Sends under writeLock_; reads on the reader thread alone.
    std::unique_ptr<cedev::RecordStream> stream_;

    // Changed by the reader thread when the device rotates.
    std::atomic<int> screenWidth_ = 0;
    std::atomic<int> screenHeight_ = 0;
    std::atomic<int> taskbarHeight_ = 0;
    const uint16_t* screen_ = nullptr;
    int screenFd_ = -1;
};

}  // namespace ce
