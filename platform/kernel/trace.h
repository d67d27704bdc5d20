// The library's debug trace, one area at a time.
//
// CEDEV_TRACE names the areas to trace, separated by commas (spaces around a
// name are ignored; "all" names every area), for example
// CEDEV_TRACE=msg,proto,reg,fs,modules. It is read once, when the library
// loads. Each event is one line on stderr: the process id, the area, the
// event. An area not named costs one load and one branch at each trace
// point; its arguments are not even evaluated.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

enum class TraceArea : uint32_t {
    Messages,  // "msg": messages sent and posted
    Protocol,  // "proto": records to and from the device server
    Registry,  // "reg": registry calls
    Files,     // "fs": device paths refused
    Modules,   // "modules": modules loaded, refused and unloaded
    Count
};

using TraceAreas = uint32_t;  // one bit per TraceArea

constexpr TraceAreas TraceBit(TraceArea area)
{
    return TraceAreas{1} << static_cast<uint32_t>(area);
}

// The areas that `list` names; each name it does not know goes to `unknown`.
TraceAreas ParseTraceAreas(std::string_view list, std::vector<std::string>* unknown = nullptr);

// The areas CEDEV_TRACE names now, with a line on stderr for each unknown name.
TraceAreas TraceAreasFromEnvironment();

// For tests: traces `areas` from now on and answers the areas traced before.
TraceAreas SetTraceAreas(TraceAreas areas);

namespace trace_internal {
extern std::atomic<TraceAreas> areas;
}

inline bool TraceOn(TraceArea area)
{
    return (trace_internal::areas.load(std::memory_order_relaxed) & TraceBit(area)) != 0;
}

// Writes one whole line, so that lines of threads and processes sharing
// stderr do not interleave.
[[gnu::format(printf, 2, 3)]] void TraceLine(TraceArea area, const char* format, ...);

}  // namespace ce

// CE_TRACE(Files, "\"%s\" refused: %s", path, why): area is a TraceArea name.
#define CE_TRACE(area, ...)                                                 \
    do {                                                                    \
        if (__builtin_expect(::ce::TraceOn(::ce::TraceArea::area), 0))      \
            ::ce::TraceLine(::ce::TraceArea::area, __VA_ARGS__);            \
    } while (0)
