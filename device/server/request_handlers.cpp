// The device server's answers to each request, one handler per request and
// named after it, and the steps they share.
#include "server/device_server.h"

#include <ce/errors.h>
#include <ce/user.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>

namespace cedev {

namespace {

// A buffer larger than this (pixels per side) is refused: no screen is that big.
constexpr int kMaxBufferSide = 4096;

template <class T>
T BodyAs(const std::vector<char>& body)
{
    T record;
    std::memcpy(&record, body.data(), sizeof(T));
    return record;
}

// A fixed name field must hold its terminator; anything else is malformed.
std::optional<std::u16string> NameField(const char16_t* field, size_t capacity)
{
    const char16_t* end = std::find(field, field + capacity, u'\0');
    if (end == field + capacity)
        return std::nullopt;
    return std::u16string(field, end);
}

Rect Offset(const Rect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr uint64_t AsHandle(int64_t value)
{
    return static_cast<uint64_t>(value);
}

}  // namespace

bool DeviceServer::Handle(ClientConnection& client, const MessageHeader& header, const std::vector<char>& body)
{
    const uint32_t serial = header.serial;
    if (header.id == MessageId::Hello) {
        if (RefuseHello(client, serial, body))
            return true;
    } else if (!client.greeted) {
        Drop(client.Id(), "request before hello");
        return false;
    }
    switch (header.id) {
#define CEDEV_SERVE(name) \
    case MessageId::name: return name(client, serial, BodyAs<cedev::name>(body));
#define CEDEV_SERVE_REQUEST(request, reply) CEDEV_SERVE(request)
#define CEDEV_SERVE_NONE(name)
        CEDEV_PROTOCOL_RECORDS(CEDEV_SERVE_REQUEST, CEDEV_SERVE, CEDEV_SERVE_NONE)
#undef CEDEV_SERVE
#undef CEDEV_SERVE_REQUEST
#undef CEDEV_SERVE_NONE
    default:
        Drop(client.Id(), "unexpected record");
        return false;
    }
}

// What the log says of a hello that is refused.
std::string DeviceServer::HelloRefusal(const ClientConnection& client, uint32_t version, size_t size) const
{
    if (client.greeted)
        return "a second hello from client " + std::to_string(client.pid);
    if (version != kProtocolVersion)
        return "a client of protocol version " + std::to_string(version);
    return "a hello of " + std::to_string(size) + " bytes";
}

// A hello of another version may have another size; its version comes
// first so that it can be refused with a clear answer.
bool DeviceServer::RefuseHello(ClientConnection& client, uint32_t serial, const std::vector<char>& body)
{
    uint32_t version = 0;
    std::memcpy(&version, body.data(), sizeof(version));
    if (version == kProtocolVersion && body.size() == sizeof(cedev::Hello) && !client.greeted)
        return false;
    Log("refusing " + HelloRefusal(client, version, body.size()));
    HelloReply reply{};
    reply.serverVersion = kProtocolVersion;
    client.Send(reply, serial);
    client.closeAfterFlush = true;
    return true;
}

bool DeviceServer::Hello(ClientConnection& client, uint32_t serial, const cedev::Hello& hello)
{
    HelloReply reply{};
    reply.serverVersion = kProtocolVersion;
    auto image = NameField(hello.imageName, kImageNameChars);
    if (!image) {
        Drop(client.Id(), "malformed hello");
        return false;
    }
    client.greeted = true;
    client.pid = hello.pid;
    client.imageName = *image;
    // The kernel's word on who connected, not the client's.
    const int peer = PeerPid(client.Fd());
    processes_.Joined(client.Id(), peer ? peer : hello.pid, *image);
    reply.accepted = 1;
    reply.screenWidth = compositor_.Width();
    reply.screenHeight = compositor_.Height();
    reply.taskbarHeight = TaskbarHeight(compositor_.Width(), compositor_.Height());
    if (!client.Send(reply, serial, {compositor_.Framebuffer().Fd()})) {
        Drop(client.Id(), "no descriptor left to share the screen");
        return false;
    }
    return true;
}

// Why `client` may not have a new window under `parent`; 0 when it may.
uint32_t DeviceServer::CreationError(ClientConnection& client, uint64_t parent)
{
    const ServerWindow* container = parent ? windows_.FindOwned(parent, client.Id()) : nullptr;
    if (parent && !container)
        return ERROR_INVALID_WINDOW_HANDLE;
    // A tree deeper than the window manager walks is out of its room, as a
    // window it has no memory for.
    if (container && container->depth >= kMaxWindowNesting)
        return ERROR_NOT_ENOUGH_MEMORY;
    const WindowCount count = windows_.CountOf(client.Id());
    if (count.all < kMaxWindowsPerProcess && (parent || count.topLevel < kMaxTopLevelWindowsPerProcess))
        return 0;
    if (!client.toldQuota)
        Log("client " + std::to_string(client.pid) + " has used its quota of windows");
    client.toldQuota = true;
    return ERROR_NO_MORE_USER_HANDLES;
}

bool DeviceServer::CreateWindow(ClientConnection& client, uint32_t serial, const cedev::CreateWindow& request)
{
    auto className = NameField(request.className, kClassNameChars);
    auto windowName = NameField(request.windowName, kWindowNameChars);
    if (!className || !windowName) {
        Drop(client.Id(), "malformed window name");
        return false;
    }
    CreateWindowReply reply{};
    reply.error = CreationError(client, request.parent);
    if (reply.error != 0) {
        client.Send(reply, serial);
        return true;
    }
    ServerWindow& window = windows_.Add(client.Id(), request.parent);
    window.thread = request.threadId;
    window.className = *className;
    window.windowName = *windowName;
    window.style = request.style & ~WS_VISIBLE;
    window.exStyle = request.exStyle;
    window.rect = request.rect;
    bool created = true;
    if (window.TopLevel()) {
        windows_.Raise(window);  // into its band, now that the style is known
        created = ResizeBuffer(window, request.rect.right - request.rect.left, request.rect.bottom - request.rect.top);
    }
    reply.window = window.handle;
    reply.bufferWidth = window.bufferWidth;
    reply.bufferHeight = window.bufferHeight;
    std::vector<int> fds;
    if (window.buffer)
        fds.push_back(window.buffer->Fd());
    // Out of memory or of descriptors, the caller alone hears of it.
    if (!created || !client.Send(reply, serial, fds)) {
        windows_.Remove(window.handle);
        CreateWindowReply refusal{};
        refusal.error = ERROR_NOT_ENOUGH_MEMORY;
        client.Send(refusal, serial);
    }
    return true;
}

bool DeviceServer::DestroyWindow(ClientConnection& client, uint32_t serial, const cedev::DestroyWindow& request)
{
    DestroyWindowReply reply{};
    ServerWindow* window = windows_.FindOwned(request.window, client.Id());
    if (!window) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        client.Send(reply, serial);
        return true;
    }
    const bool shown = window->TopLevel() && window->visible;
    const Rect area = window->rect;
    // Activation moves on while the window is still known, so the change
    // names the thread that loses it.
    if (windows_.active == window->handle) {
        reply.activation = Activate(windows_.NextActivatable(window), WA_ACTIVE);
        NotifyActivation(reply.activation, client.Id());
    }
    for (uint64_t handle : windows_.Remove(request.window))
        input_.Forget(handle);
    if (shown)
        Recompose(area);
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::ResizeBuffer(ServerWindow& window, int width, int height)
{
    width = std::clamp(width, 0, kMaxBufferSide);
    height = std::clamp(height, 0, kMaxBufferSide);
    if (width == window.bufferWidth && height == window.bufferHeight)
        return true;
    std::unique_ptr<SharedMemory> buffer;
    if (width > 0 && height > 0) {
        try {
            buffer = std::make_unique<SharedMemory>(static_cast<size_t>(width) * height * 2, "cedev-window");
        } catch (const std::system_error& error) {
            Log(std::string("no buffer for a window: ") + error.what());
            return false;
        }
        // Keep what was drawn where the two sizes overlap.
        if (window.buffer) {
            const int rows = std::min(height, window.bufferHeight);
            const size_t bytes = static_cast<size_t>(std::min(width, window.bufferWidth)) * 2;
            for (int y = 0; y < rows; ++y)
                std::memcpy(static_cast<char*>(buffer->Data()) + static_cast<size_t>(y) * width * 2,
                            static_cast<const char*>(window.buffer->Data()) +
                                static_cast<size_t>(y) * window.bufferWidth * 2,
                            bytes);
        }
    }
    window.buffer = std::move(buffer);
    window.bufferWidth = window.buffer ? width : 0;
    window.bufferHeight = window.buffer ? height : 0;
    return true;
}

void DeviceServer::ApplyZOrder(ServerWindow& window, int64_t insertAfter)
{
    switch (insertAfter) {
    case 0:  // HWND_TOP
        windows_.Raise(window);
        return;
    case 1:  // HWND_BOTTOM
        windows_.Lower(window);
        return;
    case -1:  // HWND_TOPMOST
        windows_.SetTopmost(window, true);
        return;
    case -2:  // HWND_NOTOPMOST
        windows_.SetTopmost(window, false);
        return;
    default:
        if (ServerWindow* after = windows_.Find(AsHandle(insertAfter)); after && after->TopLevel())
            windows_.PlaceBelow(window, *after);
    }
}

bool DeviceServer::SetWindowPos(ClientConnection& client, uint32_t serial, const cedev::SetWindowPos& request)
{
    SetWindowPosReply reply{};
    ServerWindow* window = windows_.FindOwned(request.window, client.Id());
    if (!window || !window->TopLevel()) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        client.Send(reply, serial);
        return true;
    }
    const Rect before = window->rect;
    const bool wasVisible = window->visible;
    const SharedMemory* bufferBefore = window->buffer.get();
    const std::vector<ServerWindow*> orderBefore = windows_.Order();
    const uint32_t flags = request.flags;
    const int width = std::max(0, request.rect.right - request.rect.left);
    const int height = std::max(0, request.rect.bottom - request.rect.top);
    // A size the server has no buffer for changes nothing.
    if (!(flags & SWP_NOSIZE) && !ResizeBuffer(*window, width, height)) {
        reply.error = ERROR_NOT_ENOUGH_MEMORY;
        client.Send(reply, serial);
        return true;
    }
    if (!(flags & SWP_NOMOVE))
        window->rect = Offset(window->rect, request.rect.left - before.left, request.rect.top - before.top);
    if (!(flags & SWP_NOSIZE)) {
        window->rect.right = window->rect.left + width;
        window->rect.bottom = window->rect.top + height;
        reply.newBuffer = window->buffer && window->bufferWidth != 0 &&
                          (before.right - before.left != window->bufferWidth ||
                           before.bottom - before.top != window->bufferHeight);
    }
    if (!(flags & SWP_NOZORDER))
        ApplyZOrder(*window, request.insertAfter);
    if (flags & SWP_SHOWWINDOW)
        window->visible = true;
    if (flags & SWP_HIDEWINDOW)
        window->visible = false;
    if (wasVisible && !window->visible && windows_.active == window->handle)
        reply.activation = Activate(windows_.NextActivatable(window), WA_ACTIVE);
    else if (!(flags & SWP_NOACTIVATE) && window->visible && !window->NoActivate())
        reply.activation = Activate(window, WA_ACTIVE);
    NotifyActivation(reply.activation, client.Id());
    // A shown window that keeps its place, its pixels and its place in the
    // order changes nothing on screen (placing a page's panel again); one
    // that stays where it was shown is composed once.
    const bool stays = wasVisible && window->visible && SameRect(before, window->rect);
    const bool screenSame = stays && window->buffer.get() == bufferBefore && windows_.Order() == orderBefore;
    if (wasVisible && !stays)
        Recompose(before);
    if (window->visible && !screenSame)
        Recompose(window->rect);
    reply.bufferWidth = window->bufferWidth;
    reply.bufferHeight = window->bufferHeight;
    std::vector<int> fds;
    if (reply.newBuffer)
        fds.push_back(window->buffer->Fd());
    if (!client.Send(reply, serial, fds)) {
        Drop(client.Id(), "no descriptor left for its window's new buffer");
        return false;
    }
    return true;
}

ActivationChange DeviceServer::Activate(ServerWindow* window, uint32_t state)
{
    ActivationChange change{};
    const uint64_t target = window ? window->handle : 0;
    // A window already on top of its band covers what it covered: the
    // screen stays as it is.
    if (window && windows_.Raise(*window) && window->visible)
        Recompose(window->rect);
    if (windows_.active == target)
        return change;
    const ServerWindow* leaving = windows_.Find(windows_.active);
    change.deactivated = windows_.active;
    change.activated = target;
    change.state = target ? state : WA_INACTIVE;
    change.deactivatedThread = leaving ? leaving->thread : 0;
    change.activatedThread = window ? window->thread : 0;
    windows_.active = target;
    return change;
}

void DeviceServer::NotifyActivation(const ActivationChange& change, ClientId except)
{
    std::vector<ClientConnection*> told;
    for (uint64_t handle : {change.deactivated, change.activated}) {
        ClientConnection* owner = handle ? ClientOf(handle) : nullptr;
        if (!owner || owner->Id() == except || std::find(told.begin(), told.end(), owner) != told.end())
            continue;
        told.push_back(owner);
        owner->Send(ActivationEvent{change});
    }
}

bool DeviceServer::SetForegroundWindow(ClientConnection& client, uint32_t serial,
                                       const cedev::SetForegroundWindow& request)
{
    SetForegroundWindowReply reply{};
    ServerWindow* window = request.window ? windows_.Find(request.window) : nullptr;
    while (window && !window->TopLevel())
        window = windows_.Find(window->parent);
    if (request.window && !window) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
    } else if (window && (window->NoActivate() || !window->visible)) {
        reply.error = ERROR_ACCESS_DENIED;
    } else {
        reply.activation = Activate(window, WA_ACTIVE);
        NotifyActivation(reply.activation, client.Id());
    }
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::GetForegroundWindow(ClientConnection& client, uint32_t serial, const cedev::GetForegroundWindow&)
{
    client.Send(GetForegroundWindowReply{windows_.active}, serial);
    return true;
}

bool DeviceServer::FindWindow(ClientConnection& client, uint32_t serial, const cedev::FindWindow& request)
{
    auto className = NameField(request.className, kClassNameChars);
    auto windowName = NameField(request.windowName, kWindowNameChars);
    if (!className || !windowName) {
        Drop(client.Id(), "malformed window name");
        return false;
    }
    ServerWindow* window = windows_.FindByClass(*className, request.matchName ? &*windowName : nullptr);
    client.Send(FindWindowReply{window ? window->handle : 0}, serial);
    return true;
}

bool DeviceServer::PostMessage(ClientConnection& client, uint32_t serial, const cedev::PostMessage& request)
{
    ClientConnection* owner = ClientOf(request.window);
    if (owner) {
        owner->Send(PostedMessageEvent{request.window, request.message, 0, request.wParam, request.lParam});
    }
    client.Send(PostMessageReply{owner ? 0u : static_cast<uint32_t>(ERROR_INVALID_WINDOW_HANDLE)}, serial);
    return true;
}

bool DeviceServer::SendMessage(ClientConnection& client, uint32_t serial, const cedev::SendMessage& request)
{
    SendMessageReply reply{};
    ClientConnection* owner = ClientOf(request.window);
    if (!owner) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        client.Send(reply, serial);
        return true;
    }
    // The transfer goes on as it came; the server never reads it. A receiver
    // that leaves too many unread gets no more, and the sender learns it.
    const std::vector<int> transfer = client.TakeRecordFds();
    const uint64_t sendId = nextSendId_++;
    const bool passed = owner->Send(
        IncomingSendEvent{sendId, request.window, request.message, 0, request.wParam, request.lParam}, 0, transfer);
    for (int fd : transfer)
        close(fd);
    if (!passed) {
        reply.error = ERROR_NOT_ENOUGH_MEMORY;
        client.Send(reply, serial);
        return true;
    }
    reply.sendId = sendId;
    sends_[sendId] = PendingSend{client.Id(), owner->Id()};
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::SendReply(ClientConnection& client, uint32_t, const cedev::SendReply& request)
{
    auto it = sends_.find(request.sendId);
    // An answer for a sender that has gone, or for a send this client never
    // got, is dropped.
    if (it == sends_.end() || it->second.receiver != client.Id())
        return true;
    auto sender = clients_.find(it->second.sender);
    if (sender != clients_.end())
        sender->second->Send(SendResultEvent{request.sendId, request.result, request.delivered ? 1u : 0u, 0});
    sends_.erase(it);
    return true;
}

bool DeviceServer::ClaimName(ClientConnection& client, uint32_t serial, const cedev::ClaimName& request)
{
    auto name = NameField(request.name, kObjectNameChars);
    if (!name) {
        Drop(client.Id(), "malformed object name");
        return false;
    }
    client.Send(ClaimNameReply{names_.Claim(client.Id(), *name) ? 1u : 0u}, serial);
    return true;
}

bool DeviceServer::ReleaseName(ClientConnection& client, uint32_t, const cedev::ReleaseName& request)
{
    auto name = NameField(request.name, kObjectNameChars);
    if (!name) {
        Drop(client.Id(), "malformed object name");
        return false;
    }
    names_.Release(client.Id(), *name);
    return true;
}

bool DeviceServer::InjectPen(ClientConnection& client, uint32_t serial, const cedev::InjectPen& request)
{
    auto route = input_.Pen(windows_, request.x, request.y, request.down != 0);
    if (route && !route->window && TaskbarPen(route->action, request.x, request.y)) {
        client.Send(InjectPenReply{0}, serial);
        return true;
    }
    if (route && route->action == PenAction::Down) {
        ServerWindow* target = route->window ? windows_.Find(route->window) : nullptr;
        // A tap on the shell deactivates; a WS_EX_NOACTIVATE window takes the
        // pen without taking activation.
        if (!target || !target->NoActivate())
            NotifyActivation(Activate(target, WA_CLICKACTIVE), 0);
    }
    if (route && route->window) {
        if (ClientConnection* owner = ClientOf(route->window))
            owner->Send(PenEvent{route->window, request.x, request.y, route->action, 0});
    }
    client.Send(InjectPenReply{route ? route->window : 0}, serial);
    return true;
}

bool DeviceServer::InjectKey(ClientConnection& client, uint32_t serial, const cedev::InjectKey& request)
{
    const uint64_t target = windows_.active;
    if (ClientConnection* owner = target ? ClientOf(target) : nullptr)
        owner->Send(KeyEvent{target, request.virtualKey, request.down ? 1u : 0u});
    client.Send(InjectKeyReply{target}, serial);
    return true;
}

bool DeviceServer::Sync(ClientConnection& client, uint32_t serial, const cedev::Sync&)
{
    client.Send(SyncReply{}, serial);
    return true;
}

bool DeviceServer::Damage(ClientConnection& client, uint32_t, const cedev::Damage& request)
{
    // A window destroyed by another thread of the client may still be
    // reported; that is not a fault of the client.
    ServerWindow* window = windows_.FindOwned(request.window, client.Id());
    if (window && window->TopLevel() && window->visible)
        Recompose(Offset(request.rect, window->rect.left, window->rect.top));
    return true;
}

bool DeviceServer::WindowInfo(ClientConnection& client, uint32_t serial, const cedev::WindowInfo& request)
{
    WindowInfoReply reply{};
    ServerWindow* window = windows_.Find(request.window);
    if (!window) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        client.Send(reply, serial);
        return true;
    }
    reply.threadId = window->thread;
    if (DeviceProcess* process = processes_.OfClient(window->owner))
        reply.processId = process->pid;
    reply.topLevel = window->TopLevel() ? 1 : 0;
    window->windowName.copy(reply.windowName, kWindowNameChars - 1);
    if (window->TopLevel())
        reply.rect = window->rect;
    ServerWindow* top = window;
    while (top && !top->TopLevel())
        top = windows_.Find(top->parent);
    reply.visible = top && top->visible ? 1 : 0;
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::SetWindowText(ClientConnection& client, uint32_t serial, const cedev::SetWindowText& request)
{
    auto windowName = NameField(request.windowName, kWindowNameChars);
    if (!windowName) {
        Drop(client.Id(), "malformed window name");
        return false;
    }
    ServerWindow* window = windows_.FindOwned(request.window, client.Id());
    if (window)
        window->windowName = *windowName;
    client.Send(SetWindowTextReply{window ? 0u : static_cast<uint32_t>(ERROR_INVALID_WINDOW_HANDLE)}, serial);
    return true;
}

bool DeviceServer::SetExStyle(ClientConnection& client, uint32_t serial, const cedev::SetExStyle& request)
{
    ServerWindow* window = windows_.FindOwned(request.window, client.Id());
    if (window && window->TopLevel())
        window->exStyle = request.exStyle;
    const bool known = window && window->TopLevel();
    client.Send(SetExStyleReply{known ? 0u : static_cast<uint32_t>(ERROR_INVALID_WINDOW_HANDLE)}, serial);
    return true;
}

bool DeviceServer::SetCursor(ClientConnection& client, uint32_t serial, const cedev::SetCursor& request)
{
    if (request.shape != CursorShape::None && request.shape != CursorShape::Wait) {
        client.Send(SetCursorReply{static_cast<uint32_t>(ERROR_INVALID_PARAMETER)}, serial);
        return true;
    }
    cursorOwner_ = request.shape == CursorShape::None ? 0 : client.Id();
    Recompose(compositor_.SetCursor(request.shape));
    client.Send(SetCursorReply{0}, serial);
    return true;
}

void DeviceServer::Recompose(const Rect& area)
{
    compositor_.Compose(windows_, area);
    TellScreenWatchers(area);
}

ClientConnection* DeviceServer::ClientOf(uint64_t window)
{
    ServerWindow* found = windows_.Find(window);
    if (!found)
        return nullptr;
    auto it = clients_.find(found->owner);
    return it == clients_.end() ? nullptr : it->second.get();
}

void DeviceServer::Forget(ClientConnection& client)
{
    const ClientId id = client.Id();
    std::vector<Rect> shown;
    bool hadActive = false;
    for (uint64_t handle : windows_.WindowsOf(id)) {
        ServerWindow* window = windows_.Find(handle);
        if (window->visible)
            shown.push_back(window->rect);
        hadActive = hadActive || windows_.active == handle;
        for (uint64_t removed : windows_.Remove(handle))
            input_.Forget(removed);
    }
    names_.ReleaseAll(id);
    for (auto it = sends_.begin(); it != sends_.end();) {
        if (it->second.receiver == id && it->second.sender != id) {
            auto sender = clients_.find(it->second.sender);
            if (sender != clients_.end())
                sender->second->Send(SendResultEvent{it->first, 0, 0, 0});
        }
        it = (it->second.receiver == id || it->second.sender == id) ? sends_.erase(it) : std::next(it);
    }
    ForgetProcessOf(id);
    clients_.erase(id);
    if (cursorOwner_ == id) {
        cursorOwner_ = 0;
        Recompose(compositor_.SetCursor(CursorShape::None));
    }
    if (hadActive)
        NotifyActivation(Activate(windows_.NextActivatable(nullptr), WA_ACTIVE), id);
    for (const Rect& r : shown)
        Recompose(r);
}

}  // namespace cedev
