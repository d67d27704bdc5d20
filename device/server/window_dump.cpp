#include "server/window_dump.h"

#include <ce/crt.h>
#include <ce/user.h>

#include <nlohmann/json.hpp>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace cedev {

using Json = nlohmann::ordered_json;

DumpFile::DumpFile()
{
    fd_ = memfd_create("cedev-window-dump", MFD_CLOEXEC);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "memfd_create");
}

DumpFile::~DumpFile()
{
    close(fd_);
}

std::optional<std::string> DumpFile::Read(uint64_t bytes) const
{
    struct stat info {};
    if (bytes > kMaxWindowDumpBytes || fstat(fd_, &info) != 0 || static_cast<uint64_t>(info.st_size) < bytes)
        return std::nullopt;
    std::string text(bytes, '\0');
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = pread(fd_, text.data() + done, bytes - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<size_t>(n);
    }
    return text;
}

bool PendingDump::Complete() const
{
    return std::all_of(answers.begin(), answers.end(), [](const auto& entry) { return entry.second.answered; });
}

PendingDump& WindowDumps::Begin(ClientId requester, uint32_t serial, const std::set<ClientId>& asked)
{
    PendingDump dump;
    dump.queryId = nextQuery_++;
    dump.requester = requester;
    dump.serial = serial;
    dump.deadline = Clock::now() + std::chrono::milliseconds(kWindowDumpTimeoutMs);
    for (ClientId id : asked)
        dump.answers[id].file = std::make_unique<DumpFile>();
    pending_.push_back(std::move(dump));
    return pending_.back();
}

std::optional<PendingDump> WindowDumps::Report(ClientId client, uint64_t queryId, uint64_t bytes)
{
    auto dump = std::find_if(pending_.begin(), pending_.end(),
                             [&](const PendingDump& d) { return d.queryId == queryId; });
    // An answer to a dump that was given up, or one never asked of this
    // process, is dropped.
    if (dump == pending_.end())
        return std::nullopt;
    auto answer = dump->answers.find(client);
    if (answer == dump->answers.end() || answer->second.answered)
        return std::nullopt;
    answer->second.answered = true;
    answer->second.text = answer->second.file->Read(bytes);
    if (!dump->Complete())
        return std::nullopt;
    PendingDump done = std::move(*dump);
    pending_.erase(dump);
    return done;
}

std::vector<PendingDump> WindowDumps::Forget(ClientId client)
{
    std::erase_if(pending_, [&](const PendingDump& d) { return d.requester == client; });
    for (PendingDump& dump : pending_)
        if (auto answer = dump.answers.find(client); answer != dump.answers.end())
            answer->second.answered = true;
    return TakeIf([](const PendingDump& d) { return d.Complete(); });
}

std::vector<PendingDump> WindowDumps::TakeExpired(Clock::time_point now)
{
    return TakeIf([&](const PendingDump& d) { return d.deadline <= now; });
}

std::optional<WindowDumps::Clock::time_point> WindowDumps::EarliestDeadline() const
{
    std::optional<Clock::time_point> earliest;
    for (const PendingDump& dump : pending_)
        if (!earliest || dump.deadline < *earliest)
            earliest = dump.deadline;
    return earliest;
}

std::vector<PendingDump> WindowDumps::TakeIf(const std::function<bool(const PendingDump&)>& done)
{
    std::vector<PendingDump> taken;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (done(*it)) {
            taken.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

namespace {

// What the server itself knows of a top-level window.
Json KnownWindow(const ServerWindow& window, int pid)
{
    return Json{{"pid", pid},
                {"hwnd", WindowHandleText(window.handle)},
                {"class", ce::ToUtf8(window.className)},
                {"id", 0},
                {"text", ce::ToUtf8(window.windowName)},
                {"rect", {window.rect.left, window.rect.top, window.rect.right, window.rect.bottom}},
                {"visible", window.visible},
                {"enabled", (window.style & WS_DISABLED) == 0},
                {"focused", false},
                {"children", Json::array()}};
}

// A process's description of its top-level windows by handle. A text that is
// not an array of objects with handles describes nothing.
std::map<uint64_t, Json> Described(const std::optional<std::string>& text)
{
    std::map<uint64_t, Json> windows;
    if (!text)
        return windows;
    Json array = Json::parse(*text, nullptr, false);
    if (!array.is_array())
        return windows;
    for (Json& window : array) {
        if (!window.is_object() || !window.contains("hwnd") || !window["hwnd"].is_string())
            continue;
        const std::string handle = window["hwnd"].get<std::string>();
        windows[std::strtoull(handle.c_str(), nullptr, 16)] = std::move(window);
    }
    return windows;
}

}  // namespace

std::string ComposeWindowDump(const WindowStack& windows, const PendingDump& dump, int screenWidth,
                              int screenHeight, const std::function<int(ClientId)>& pidOf)
{
    std::map<ClientId, std::map<uint64_t, Json>> described;
    for (const auto& [client, answer] : dump.answers)
        described[client] = Described(answer.text);
    Json list = Json::array();
    for (const ServerWindow* window : windows.Order()) {
        const int pid = pidOf(window->owner);
        auto answer = dump.answers.find(window->owner);
        auto& own = described[window->owner];
        auto it = own.find(window->handle);
        // Only the owner speaks for a window, and the server says whose it is.
        if (it != own.end()) {
            it->second["pid"] = pid;
            list.push_back(std::move(it->second));
            continue;
        }
        Json known = KnownWindow(*window, pid);
        if (answer == dump.answers.end() || !answer->second.text)
            known["responding"] = false;
        list.push_back(std::move(known));
    }
    return Json{{"screen", {screenWidth, screenHeight}}, {"windows", std::move(list)}}.dump();
}

}  // namespace cedev
