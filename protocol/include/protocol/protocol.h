// The conversation between libce and the device server, in one place.
//
// A stream socket carries records. Each record is a MessageHeader followed by
// exactly one body of the type its id names; the body's size is fixed, so a
// record of any other size is malformed and ends the connection that sent it.
// Requests are answered in order by a reply that carries the request's serial.
// Notes are requests without a reply. Events come from the server at any time
// with serial 0. File descriptors (shared memory) travel beside a record as
// SCM_RIGHTS; the header says how many belong to it.
//
// Every window handle that crosses the socket was made by the server; the
// server checks each one a client sends and answers an unknown or foreign one
// with ERROR_INVALID_WINDOW_HANDLE. Handles are never reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

namespace cedev {

// Raised whenever a record changes shape or meaning.
inline constexpr uint32_t kProtocolVersion = 6;

// The socket's file name inside the device directory.
inline constexpr const char* kSocketName = "device.sock";

inline constexpr int kClassNameChars = 256;  // UTF-16 units with the terminator
inline constexpr int kWindowNameChars = 256; // a longer window name is kept cut to this
inline constexpr int kObjectNameChars = 260;
inline constexpr int kImageNameChars = 260;
inline constexpr int kDevicePathChars = 260;  // device paths, as MAX_PATH
inline constexpr int kParameterChars = 260;   // a program's parameter text

// Every record of the conversation, in the order of their ids: a request
// with the reply that answers it, a note (client to server, unanswered) or an
// event (server to client). The body of each record is the structure of its
// name below. The ids, the body sizes, what a client may send, which reply
// answers which request, and the server's handlers all follow from this list
// alone. A record's id is its place in the list, so a new record goes at the
// end and changes no other id.
#define CEDEV_PROTOCOL_RECORDS(REQUEST, NOTE, EVENT) \
    REQUEST(Hello, HelloReply)                       \
    REQUEST(CreateWindow, CreateWindowReply)         \
    REQUEST(DestroyWindow, DestroyWindowReply)       \
    REQUEST(SetWindowPos, SetWindowPosReply)         \
    REQUEST(SetForegroundWindow, SetForegroundWindowReply) \
    REQUEST(GetForegroundWindow, GetForegroundWindowReply) \
    REQUEST(FindWindow, FindWindowReply)             \
    REQUEST(PostMessage, PostMessageReply)           \
    REQUEST(SendMessage, SendMessageReply)           \
    REQUEST(ClaimName, ClaimNameReply)               \
    REQUEST(InjectPen, InjectPenReply)               \
    REQUEST(InjectKey, InjectKeyReply)               \
    REQUEST(Sync, SyncReply)                         \
    NOTE(Damage)                                     \
    NOTE(ReleaseName)                                \
    NOTE(SendReply)                                  \
    EVENT(PostedMessageEvent)                        \
    EVENT(IncomingSendEvent)                         \
    EVENT(SendResultEvent)                           \
    EVENT(ActivationEvent)                           \
    EVENT(PenEvent)                                  \
    EVENT(KeyEvent)                                  \
    REQUEST(StartProcess, StartProcessReply)         \
    REQUEST(TerminateProcess, TerminateProcessReply) \
    REQUEST(ProcessAt, ProcessAtReply)               \
    REQUEST(ProcessStatus, ProcessStatusReply)       \
    REQUEST(Orientation, OrientationReply)           \
    REQUEST(WaitIdle, WaitIdleReply)                 \
    REQUEST(Shutdown, ShutdownReply)                 \
    REQUEST(WatchScreen, WatchScreenReply)           \
    NOTE(IdleReport)                                 \
    EVENT(ProcessExitEvent)                          \
    EVENT(RotationEvent)                             \
    EVENT(IdleQueryEvent)                            \
    EVENT(ScreenDamageEvent)                         \
    REQUEST(WindowInfo, WindowInfoReply)             \
    REQUEST(SetWindowText, SetWindowTextReply)       \
    REQUEST(SetExStyle, SetExStyleReply)             \
    REQUEST(SetCursor, SetCursorReply)               \
    REQUEST(DumpWindows, DumpWindowsReply)           \
    NOTE(WindowDumpReport)                           \
    EVENT(WindowDumpQueryEvent)

// What a record is to the two ends.
enum class RecordKind : uint8_t { None, Request, Reply, Note, Event };

#define CEDEV_ID_PAIR(request, reply) request, reply,
#define CEDEV_ID(name) name,
// One list of ids for both directions; no record has id 0.
enum class MessageId : uint16_t {
    None = 0,
    CEDEV_PROTOCOL_RECORDS(CEDEV_ID_PAIR, CEDEV_ID, CEDEV_ID)
    Count
};
#undef CEDEV_ID_PAIR
#undef CEDEV_ID

struct MessageHeader {
    uint32_t size;     // bytes of header and body together
    MessageId id;
    uint16_t fdCount;  // descriptors sent beside this record
    uint32_t serial;   // request number, echoed in its reply; 0 for events
};
static_assert(sizeof(MessageHeader) == 12);

// Rectangles in pixels, right and bottom edges excluded.
struct Rect {
    int32_t left, top, right, bottom;
};

// Which windows lost and gained activation through a request or through
// input. Both are 0 when nothing changed. The requesting client learns it in
// its reply; every other process that owns one of the windows gets an
// ActivationEvent with the same record.
struct ActivationChange {
    uint64_t deactivated;  // window that received WA_INACTIVE, or 0
    uint64_t activated;    // window that became active, or 0
    uint32_t state;        // WA_ACTIVE (1) or WA_CLICKACTIVE (2) for `activated`
    uint32_t deactivatedThread;  // owner thread of `deactivated`, 0 when unknown or none
    uint32_t activatedThread;    // owner thread of `activated`, 0 when none
    uint32_t reserved;
};

// ---- Requests and replies -------------------------------------------------

struct Hello {
    static constexpr MessageId kId = MessageId::Hello;
    uint32_t version;  // kProtocolVersion of the client; read before anything else
    int32_t pid;       // Linux process id of the client
    char16_t imageName[kImageNameChars];  // program file name, e.g. u"vantoro.exe"
};
struct HelloReply {
    static constexpr MessageId kId = MessageId::HelloReply;
    uint32_t accepted;       // 0 when the versions differ; the server then closes
    uint32_t serverVersion;  // kProtocolVersion of the server
    int32_t screenWidth;     // pixels
    int32_t screenHeight;    // pixels
    int32_t taskbarHeight;   // pixels: the top of the visible desktop
    uint32_t reserved;
    // One descriptor: the framebuffer, RGB 565, pitch screenWidth * 2 bytes.
};

struct CreateWindow {
    static constexpr MessageId kId = MessageId::CreateWindow;
    uint64_t parent;   // 0 for a top-level window
    uint32_t style;    // WS_*; WS_VISIBLE is ignored here, showing is SetWindowPos
    uint32_t exStyle;  // WS_EX_*
    uint32_t threadId; // the creating thread, which owns the window
    uint32_t reserved;
    Rect rect;         // screen pixels for a top-level window; unused for a child
    char16_t className[kClassNameChars];
    char16_t windowName[kWindowNameChars];  // the title, cut to fit
};
struct CreateWindowReply {
    static constexpr MessageId kId = MessageId::CreateWindowReply;
    uint32_t error;      // 0 or ERROR_*
    uint32_t reserved;
    uint64_t window;     // the new handle
    int32_t bufferWidth, bufferHeight;  // pixels; 0 x 0 means no buffer
    // A top-level window with a non-empty rectangle gets one descriptor: its
    // backing buffer, RGB 565, pitch bufferWidth * 2 bytes.
};

struct DestroyWindow {
    static constexpr MessageId kId = MessageId::DestroyWindow;
    uint64_t window;  // destroys its children with it
};
struct DestroyWindowReply {
    static constexpr MessageId kId = MessageId::DestroyWindowReply;
    uint32_t error;
    uint32_t reserved;
    ActivationChange activation;
};

// Position, size, z-order and visibility of a top-level window in one
// request, with the platform's SWP_* flags; ShowWindow is sent as this too.
struct SetWindowPos {
    static constexpr MessageId kId = MessageId::SetWindowPos;
    uint64_t window;
    int64_t insertAfter;  // a window, or HWND_TOP 0, HWND_BOTTOM 1, HWND_TOPMOST -1, HWND_NOTOPMOST -2
    Rect rect;            // screen pixels
    uint32_t flags;       // SWP_*
    uint32_t reserved;
};
struct SetWindowPosReply {
    static constexpr MessageId kId = MessageId::SetWindowPosReply;
    uint32_t error;
    uint32_t newBuffer;  // 1 when the size changed: one descriptor follows
    int32_t bufferWidth, bufferHeight;  // pixels
    ActivationChange activation;
};

// Activates a top-level window (and raises it); a WS_EX_NOACTIVATE window is
// refused with ERROR_ACCESS_DENIED. Window 0 deactivates the active window.
struct SetForegroundWindow {
    static constexpr MessageId kId = MessageId::SetForegroundWindow;
    uint64_t window;
};
struct SetForegroundWindowReply {
    static constexpr MessageId kId = MessageId::SetForegroundWindowReply;
    uint32_t error;
    uint32_t reserved;
    ActivationChange activation;
};

struct GetForegroundWindow {
    static constexpr MessageId kId = MessageId::GetForegroundWindow;
    uint32_t reserved;
};
struct GetForegroundWindowReply {
    static constexpr MessageId kId = MessageId::GetForegroundWindowReply;
    uint64_t window;  // 0 when no window is active
};

// Top-level windows of every process; the class compared without case, the
// name (when `matchName` is 1) exactly.
struct FindWindow {
    static constexpr MessageId kId = MessageId::FindWindow;
    char16_t className[kClassNameChars];
    char16_t windowName[kWindowNameChars];
    uint32_t matchName;
    uint32_t reserved;
};
struct FindWindowReply {
    static constexpr MessageId kId = MessageId::FindWindowReply;
    uint64_t window;  // topmost match in z-order, or 0
};

// A message for a window of another process, posted into its owner's queue.
struct PostMessage {
    static constexpr MessageId kId = MessageId::PostMessage;
    uint64_t window;
    uint32_t message;
    uint32_t reserved;
    uint64_t wParam, lParam;  // plain numbers: no pointer is marshalled
};
struct PostMessageReply {
    static constexpr MessageId kId = MessageId::PostMessageReply;
    uint32_t error;
};

// A message sent to a window of another process. The reply only accepts it;
// the result comes later as a SendResultEvent with the same sendId.
//
// wParam and lParam are the sender's numbers and stay numbers: no process
// reads memory at them. A message whose parameters reach memory (its text,
// its structure, the buffer it fills) carries one descriptor, the transfer:
// a memory file that holds what the pointer reached, which the receiver
// reads, hands to its window procedure as memory of its own, and writes the
// answer back into before it replies. The server passes the descriptor on
// unread. libce's table of messages says what each transfer holds; neither
// side trusts the other's sizes.
struct SendMessage {
    static constexpr MessageId kId = MessageId::SendMessage;
    uint64_t window;
    uint32_t message;
    uint32_t reserved;
    uint64_t wParam, lParam;
    // One descriptor when the header's fdCount is 1: the transfer.
};
struct SendMessageReply {
    static constexpr MessageId kId = MessageId::SendMessageReply;
    uint32_t error;
    uint32_t reserved;
    uint64_t sendId;  // chosen by the server
};

// Takes a reference on a device-wide kernel object name.
struct ClaimName {
    static constexpr MessageId kId = MessageId::ClaimName;
    char16_t name[kObjectNameChars];
};
struct ClaimNameReply {
    static constexpr MessageId kId = MessageId::ClaimNameReply;
    uint32_t existedElsewhere;  // 1 when another process holds the name
};

// Input as the hardware would give it; the server routes it.
struct InjectPen {
    static constexpr MessageId kId = MessageId::InjectPen;
    int32_t x, y;   // screen pixels
    uint32_t down;  // 1 while the pen touches the screen
};
struct InjectPenReply {
    static constexpr MessageId kId = MessageId::InjectPenReply;
    uint64_t window;  // the window that received it, or 0 (the shell)
};
struct InjectKey {
    static constexpr MessageId kId = MessageId::InjectKey;
    uint32_t virtualKey;  // VK_*
    uint32_t down;        // 1 for a press, 0 for a release
};
struct InjectKeyReply {
    static constexpr MessageId kId = MessageId::InjectKeyReply;
    uint64_t window;  // the active window that received it, or 0
};

// Answered once everything the client sent before has been handled and its
// effects composed; events caused by it precede the reply.
struct Sync {
    static constexpr MessageId kId = MessageId::Sync;
    uint32_t reserved;
};
struct SyncReply {
    static constexpr MessageId kId = MessageId::SyncReply;
    uint32_t reserved;
};

// ---- Notes ----------------------------------------------------------------

// Pixels of a top-level window's buffer changed; the server composes them.
struct Damage {
    static constexpr MessageId kId = MessageId::Damage;
    uint64_t window;
    Rect rect;  // buffer pixels
};
struct ReleaseName {
    static constexpr MessageId kId = MessageId::ReleaseName;
    char16_t name[kObjectNameChars];
};
// The answer to an IncomingSendEvent.
struct SendReply {
    static constexpr MessageId kId = MessageId::SendReply;
    uint64_t sendId;
    int64_t result;      // LRESULT
    uint32_t delivered;  // 0 when the receiving thread ended before handling it
    uint32_t reserved;
};

// ---- Events ---------------------------------------------------------------

struct PostedMessageEvent {
    static constexpr MessageId kId = MessageId::PostedMessageEvent;
    uint64_t window;
    uint32_t message;
    uint32_t reserved;
    uint64_t wParam, lParam;
};
struct IncomingSendEvent {
    static constexpr MessageId kId = MessageId::IncomingSendEvent;
    uint64_t sendId;
    uint64_t window;
    uint32_t message;
    uint32_t reserved;
    uint64_t wParam, lParam;
    // The sender's transfer, when it sent one, as one descriptor.
};
struct SendResultEvent {
    static constexpr MessageId kId = MessageId::SendResultEvent;
    uint64_t sendId;
    int64_t result;     // LRESULT; 0 when not delivered
    uint32_t delivered; // 0 when the receiver ended before answering
    uint32_t reserved;
};
struct ActivationEvent {
    static constexpr MessageId kId = MessageId::ActivationEvent;
    ActivationChange activation;
};
enum class PenAction : uint32_t { Down = 1, Move = 2, Up = 3 };
struct PenEvent {
    static constexpr MessageId kId = MessageId::PenEvent;
    uint64_t window;   // top-level window under the pen, or holding it
    int32_t x, y;      // screen pixels
    PenAction action;
    uint32_t reserved;
};
struct KeyEvent {
    static constexpr MessageId kId = MessageId::KeyEvent;
    uint64_t window;      // the active window
    uint32_t virtualKey;  // VK_*
    uint32_t down;
};

// ---- Processes --------------------------------------------------------------
//
// A process of the device is a Linux process: the server starts device
// programs itself (so it can end them and learn their exit codes), and a
// process that connects on its own (a test, a tool) joins the table when it
// says hello. Process ids are the Linux ids.

// Starts a device program as a new process. `path` is the program's device
// path with the names as they are on disk (libce resolves the case); the
// server runs only regular executable files below the device's fs/ root.
struct StartProcess {
    static constexpr MessageId kId = MessageId::StartProcess;
    char16_t path[kDevicePathChars];
    char16_t parameters[kParameterChars];  // the program's command line; may be empty
};
struct StartProcessReply {
    static constexpr MessageId kId = MessageId::StartProcessReply;
    uint32_t error;  // 0, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED (not executable)
    int32_t pid;
};

// Ends a process at once: the server kills it, and its windows and names go
// away before the reply.
struct TerminateProcess {
    static constexpr MessageId kId = MessageId::TerminateProcess;
    int32_t pid;
    uint32_t exitCode;  // what GetExitCodeProcess answers afterwards
};
struct TerminateProcessReply {
    static constexpr MessageId kId = MessageId::TerminateProcessReply;
    uint32_t error;  // 0 or ERROR_INVALID_PARAMETER for a process that does not run
};

// The table by position, for process snapshots: index 0, 1, ... until
// `found` is 0. Processes that start or end between two calls may be missed
// or seen once more; a snapshot on the platform is no better.
struct ProcessAt {
    static constexpr MessageId kId = MessageId::ProcessAt;
    uint32_t index;
};
struct ProcessAtReply {
    static constexpr MessageId kId = MessageId::ProcessAtReply;
    uint32_t found;
    int32_t pid;
    int32_t parentPid;  // the device process that started it, 0 when none did
    uint32_t reserved;
    char16_t exeFile[kImageNameChars];  // the executable's file name, "vantoro.exe"
};

// Whether a process runs and, once it ended, its exit code. With `watch` set
// the client gets one ProcessExitEvent when a running process ends.
struct ProcessStatus {
    static constexpr MessageId kId = MessageId::ProcessStatus;
    int32_t pid;
    uint32_t watch;
};
struct ProcessStatusReply {
    static constexpr MessageId kId = MessageId::ProcessStatusReply;
    uint32_t error;     // 0, or ERROR_INVALID_PARAMETER for a pid the device never had
    uint32_t running;   // 1 while it runs
    uint32_t exitCode;  // when it ended: its exit status, or 128 + signal
    uint32_t reserved;
};

// ---- The device as a whole ----------------------------------------------------

// Reads the screen's orientation and, with `set`, rotates it first. A
// quarter turn swaps the screen's width and height; every client gets a
// RotationEvent and the shell is composed anew.
struct Orientation {
    static constexpr MessageId kId = MessageId::Orientation;
    uint32_t set;
    uint32_t degrees;  // 0, 90, 180 or 270, counter-clockwise from the natural orientation
};
struct OrientationReply {
    static constexpr MessageId kId = MessageId::OrientationReply;
    uint32_t error;  // ERROR_INVALID_PARAMETER for another angle
    uint32_t degrees;
    int32_t screenWidth, screenHeight;  // pixels, as the screen stands now
    int32_t taskbarHeight;              // pixels
    uint32_t reserved;
};

// Answered once every other process of the device is idle (every thread's
// queue drained and waiting, no timer shorter than kIdleTimerPeriod) and the
// screen is composed, or after `timeoutMs`. A started program that has not
// connected yet counts as busy. The server asks each client with an
// IdleQueryEvent, which the client answers with an IdleReport, and asks again
// every kIdlePollPeriod until all say idle. This is the one reply that may
// follow replies to later requests of the same client.
inline constexpr uint32_t kIdleTimerPeriod = 1000;  // milliseconds
inline constexpr uint32_t kIdlePollPeriod = 5;      // milliseconds
struct WaitIdle {
    static constexpr MessageId kId = MessageId::WaitIdle;
    uint32_t timeoutMs;
};
struct WaitIdleReply {
    static constexpr MessageId kId = MessageId::WaitIdleReply;
    uint32_t idle;  // 0 when the time ran out
};

// Ends the device: every program on it is killed, then the server stops.
struct Shutdown {
    static constexpr MessageId kId = MessageId::Shutdown;
    uint32_t reserved;
};
struct ShutdownReply {
    static constexpr MessageId kId = MessageId::ShutdownReply;
    uint32_t reserved;
};

// A front end (the viewer) asks to hear of every composed change.
struct WatchScreen {
    static constexpr MessageId kId = MessageId::WatchScreen;
    uint32_t reserved;
};
struct WatchScreenReply {
    static constexpr MessageId kId = MessageId::WatchScreenReply;
    uint32_t degrees;
    int32_t screenWidth, screenHeight;  // pixels
};

// A client's answer to an IdleQueryEvent.
struct IdleReport {
    static constexpr MessageId kId = MessageId::IdleReport;
    uint64_t queryId;
    uint32_t idle;
    uint32_t reserved;
};

// To a client that watches the process.
struct ProcessExitEvent {
    static constexpr MessageId kId = MessageId::ProcessExitEvent;
    int32_t pid;
    uint32_t exitCode;
};
// To every client after a rotation. The framebuffer keeps its descriptor and
// size in bytes; only its width, height and pitch change.
struct RotationEvent {
    static constexpr MessageId kId = MessageId::RotationEvent;
    uint32_t degrees;
    int32_t screenWidth, screenHeight;  // pixels
    int32_t taskbarHeight;              // pixels
};
struct IdleQueryEvent {
    static constexpr MessageId kId = MessageId::IdleQueryEvent;
    uint64_t queryId;
};
// To screen watchers: this part of the framebuffer was composed anew.
struct ScreenDamageEvent {
    static constexpr MessageId kId = MessageId::ScreenDamageEvent;
    Rect rect;  // screen pixels
};

// ---- Windows of other processes ----------------------------------------------

// What the server knows of any window of the device. Rectangle and
// visibility are the server's for top-level windows; a child's geometry lives
// in its own process, so for a child `rect` is empty and `visible` says only
// whether its top-level window shows.
struct WindowInfo {
    static constexpr MessageId kId = MessageId::WindowInfo;
    uint64_t window;
};
struct WindowInfoReply {
    static constexpr MessageId kId = MessageId::WindowInfoReply;
    uint32_t error;     // 0 or ERROR_INVALID_WINDOW_HANDLE
    uint32_t visible;   // 1 when it and its ancestors show
    uint32_t threadId;  // the owner thread, as its process numbers threads
    int32_t processId;  // the owner process
    uint32_t topLevel;  // 1 for a top-level window
    uint32_t reserved;
    Rect rect;          // screen pixels, top-level windows only
    char16_t windowName[kWindowNameChars];  // the title
};

// Changes the title that FindWindow compares; the client's own window only.
struct SetWindowText {
    static constexpr MessageId kId = MessageId::SetWindowText;
    uint64_t window;
    char16_t windowName[kWindowNameChars];  // cut to fit
};
struct SetWindowTextReply {
    static constexpr MessageId kId = MessageId::SetWindowTextReply;
    uint32_t error;
};

// A top-level window's new extended style (WS_EX_*), for what the server
// acts on: WS_EX_NOACTIVATE, and WS_EX_CAPTIONOKBTN, the window's ok button
// in the taskbar while it is the active window. The client's own window only.
struct SetExStyle {
    static constexpr MessageId kId = MessageId::SetExStyle;
    uint64_t window;
    uint32_t exStyle;
    uint32_t reserved;
};
struct SetExStyleReply {
    static constexpr MessageId kId = MessageId::SetExStyleReply;
    uint32_t error;  // 0 or ERROR_INVALID_WINDOW_HANDLE
};

// ---- The cursor ------------------------------------------------------------

// The cursors the device can show. A pen device has no pointer: the one
// cursor that shows is the busy indicator, which the server draws in the
// middle of the screen over everything.
enum class CursorShape : uint32_t {
    None = 0,
    Wait = 1,
};

// Makes `shape` the device's cursor, drawn before the reply is sent. The
// last client to set it decides; a client that goes takes its cursor with it.
struct SetCursor {
    static constexpr MessageId kId = MessageId::SetCursor;
    CursorShape shape;
    uint32_t reserved;
};
struct SetCursorReply {
    static constexpr MessageId kId = MessageId::SetCursorReply;
    uint32_t error;  // 0, or ERROR_INVALID_PARAMETER for a shape not listed above
};

// ---- The window dump ----------------------------------------------------------

// Every window of the device, for test scripts: one JSON text (UTF-8) of the
// form {"screen": [w, h], "windows": [...]}, top-level windows in z-order from
// the top, each with its children. The server asks each process that has a
// top-level window with a WindowDumpQueryEvent; the process describes its
// windows, each on the thread that owns it, and answers with a
// WindowDumpReport. A process that has not answered after
// kWindowDumpTimeoutMs is listed from what the server knows, with
// "responding": false.
inline constexpr uint32_t kWindowDumpTimeoutMs = 2000;
// How long a process waits for each of its threads: a thread that does not
// take the request in time is listed from the process's window table with
// "responding": false, and the process still answers within
// kWindowDumpTimeoutMs.
inline constexpr uint32_t kWindowDumpThreadTimeoutMs = 1500;
// A longer answer is taken as no answer.
inline constexpr uint64_t kMaxWindowDumpBytes = 64ull << 20;

// How the dump writes a window handle: "0x" and lower-case hex digits.
inline std::string WindowHandleText(uint64_t handle)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(handle));
    return text;
}

struct DumpWindows {
    static constexpr MessageId kId = MessageId::DumpWindows;
    uint32_t reserved;
};
struct DumpWindowsReply {
    static constexpr MessageId kId = MessageId::DumpWindowsReply;
    uint32_t error;  // 0, or ERROR_NOT_ENOUGH_MEMORY when the server cannot hold the text
    uint32_t reserved;
    uint64_t bytes;  // the JSON text's length
    // One descriptor when error is 0: a memfd that holds the text from offset 0.
};
// A process's answer: a JSON array of its top-level windows, written into the
// query's memfd from offset 0.
struct WindowDumpReport {
    static constexpr MessageId kId = MessageId::WindowDumpReport;
    uint64_t queryId;
    uint64_t bytes;  // the array's length
};
// One descriptor: an empty memfd of the server's that the process fills.
// The server makes it rather than take one from the process, so that no
// process hands the server a descriptor.
struct WindowDumpQueryEvent {
    static constexpr MessageId kId = MessageId::WindowDumpQueryEvent;
    uint64_t queryId;
};

// The tables that follow from the list, indexed by id. Each is written in
// the list's order, so entry i describes the record whose id is i.
namespace records {

#define CEDEV_KIND_PAIR(request, reply) RecordKind::Request, RecordKind::Reply,
#define CEDEV_KIND_NOTE(name) RecordKind::Note,
#define CEDEV_KIND_EVENT(name) RecordKind::Event,
inline constexpr RecordKind kKinds[] = {
    RecordKind::None, CEDEV_PROTOCOL_RECORDS(CEDEV_KIND_PAIR, CEDEV_KIND_NOTE, CEDEV_KIND_EVENT)};
#undef CEDEV_KIND_PAIR
#undef CEDEV_KIND_NOTE
#undef CEDEV_KIND_EVENT

#define CEDEV_SIZE_PAIR(request, reply) uint32_t(sizeof(request)), uint32_t(sizeof(reply)),
#define CEDEV_SIZE(name) uint32_t(sizeof(name)),
inline constexpr uint32_t kBodySizes[] = {0, CEDEV_PROTOCOL_RECORDS(CEDEV_SIZE_PAIR, CEDEV_SIZE, CEDEV_SIZE)};
#undef CEDEV_SIZE_PAIR
#undef CEDEV_SIZE

// A request's reply and a reply's request; None for notes and events.
#define CEDEV_PARTNER_PAIR(request, reply) MessageId::reply, MessageId::request,
#define CEDEV_NO_PARTNER(name) MessageId::None,
inline constexpr MessageId kPartners[] = {
    MessageId::None, CEDEV_PROTOCOL_RECORDS(CEDEV_PARTNER_PAIR, CEDEV_NO_PARTNER, CEDEV_NO_PARTNER)};
#undef CEDEV_PARTNER_PAIR
#undef CEDEV_NO_PARTNER

// Each body names the id the list gives it.
#define CEDEV_ID_CHECK_PAIR(request, reply)                                                      \
    static_assert(request::kId == MessageId::request, #request " names another id than its own"); \
    static_assert(reply::kId == MessageId::reply, #reply " names another id than its own");
#define CEDEV_ID_CHECK(name) static_assert(name::kId == MessageId::name, #name " names another id than its own");
CEDEV_PROTOCOL_RECORDS(CEDEV_ID_CHECK_PAIR, CEDEV_ID_CHECK, CEDEV_ID_CHECK)
#undef CEDEV_ID_CHECK_PAIR
#undef CEDEV_ID_CHECK

inline constexpr size_t kIds = static_cast<size_t>(MessageId::Count);
static_assert(std::size(kKinds) == kIds && std::size(kBodySizes) == kIds && std::size(kPartners) == kIds,
              "every table has one entry per id");

constexpr size_t Index(MessageId id)
{
    const auto index = static_cast<size_t>(id);
    return index < kIds ? index : 0;
}

}  // namespace records

constexpr RecordKind KindOf(MessageId id)
{
    return records::kKinds[records::Index(id)];
}

// The body size that each id must have; 0 for ids that never travel.
constexpr uint32_t BodySize(MessageId id)
{
    return records::kBodySizes[records::Index(id)];
}

// The reply that answers a request; None for any other record.
constexpr MessageId ReplyTo(MessageId request)
{
    return KindOf(request) == RecordKind::Request ? records::kPartners[records::Index(request)] : MessageId::None;
}

// What the server reads from a client: requests and notes, never a reply or
// an event.
constexpr bool ClientMaySend(MessageId id)
{
    return KindOf(id) == RecordKind::Request || KindOf(id) == RecordKind::Note;
}

// Descriptors that a client may send beside a record of this id: a send
// carries at most its transfer; nothing else carries any.
constexpr uint16_t ClientDescriptors(MessageId id)
{
    return id == MessageId::SendMessage ? 1 : 0;
}

// The largest transfer a receiver reads (bytes): the text, the structure or
// the data a message reaches. A sender refuses to make a larger one.
inline constexpr uint64_t kMaxTransferBytes = 16u << 20;

// The largest record, for receive buffers.
inline constexpr uint32_t kMaxRecordSize = 2048;
static_assert(sizeof(MessageHeader) + sizeof(CreateWindow) <= kMaxRecordSize);
static_assert(sizeof(MessageHeader) + sizeof(Hello) <= kMaxRecordSize);
static_assert(sizeof(MessageHeader) + sizeof(StartProcess) <= kMaxRecordSize);
static_assert(sizeof(MessageHeader) + sizeof(FindWindow) <= kMaxRecordSize);

// Sizes of the shell scale with the screen as the platform scales them with
// its pixel density: a size given for a 240-pixel screen grows with the
// screen's shorter side (26-pixel taskbar at 240, 52 at 480).
constexpr int ScaledForScreen(int pixelsAt240, int screenWidth, int screenHeight)
{
    int shorter = screenWidth < screenHeight ? screenWidth : screenHeight;
    return pixelsAt240 * shorter / 240;
}

// The height of the taskbar, which is the top of the visible desktop.
constexpr int TaskbarHeight(int screenWidth, int screenHeight)
{
    return ScaledForScreen(26, screenWidth, screenHeight);
}

// The height of the band at the bottom of the screen where soft-key bars appear.
constexpr int SoftKeyBandHeight(int screenWidth, int screenHeight)
{
    return ScaledForScreen(26, screenWidth, screenHeight);
}

// Virtual-key codes of the device's hardware keys that have no key of their
// own on a desktop keyboard: the two soft keys and the action key.
inline constexpr uint32_t kSoftKey1 = 0x70;  // VK_F1
inline constexpr uint32_t kSoftKey2 = 0x71;  // VK_F2
inline constexpr uint32_t kActionKey = 0x86;

}  // namespace cedev
