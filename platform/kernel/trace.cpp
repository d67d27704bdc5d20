#include "kernel/trace.h"

#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ce {

namespace {

// The names CEDEV_TRACE gives the areas, in TraceArea order.
constexpr std::array<std::string_view, static_cast<size_t>(TraceArea::Count)> kAreaNames = {
    "msg", "proto", "reg", "fs", "modules"};

constexpr TraceAreas kAllAreas = TraceBit(TraceArea::Count) - 1;

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

TraceAreas AreasNamed(std::string_view name)
{
    if (name == "all")
        return kAllAreas;
    for (size_t i = 0; i < kAreaNames.size(); ++i) {
        if (kAreaNames[i] == name)
            return TraceBit(static_cast<TraceArea>(i));
    }
    return 0;
}

}  // namespace

namespace trace_internal {
// Set before any other object of the library is made, so that a trace
// point in another object's constructor already sees it.
[[gnu::init_priority(101)]] std::atomic<TraceAreas> areas{TraceAreasFromEnvironment()};
}  // namespace trace_internal

TraceAreas ParseTraceAreas(std::string_view list, std::vector<std::string>* unknown)
{
    TraceAreas result = 0;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = Trimmed(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty())
            continue;
        const TraceAreas named = AreasNamed(name);
        if (!named && unknown)
            unknown->emplace_back(name);
        result |= named;
    }
    return result;
}

TraceAreas TraceAreasFromEnvironment()
{
    const char* value = std::getenv("CEDEV_TRACE");
    if (!value)
        return 0;
    std::vector<std::string> unknown;
    const TraceAreas areas = ParseTraceAreas(value, &unknown);
    for (const std::string& name : unknown) {
        std::string known;
        for (std::string_view area : kAreaNames)
            known.append(area).append(", ");
        std::fprintf(stderr, "CEDEV_TRACE: no area \"%s\" (areas: %sall)\n", name.c_str(), known.c_str());
    }
    return areas;
}

TraceAreas SetTraceAreas(TraceAreas areas)
{
    return trace_internal::areas.exchange(areas, std::memory_order_relaxed);
}

void TraceLine(TraceArea area, const char* format, ...)
{
    char line[4096];
    const int prefix = std::snprintf(line, sizeof line, "trace[%d] %s: ", static_cast<int>(getpid()),
                                     kAreaNames[static_cast<size_t>(area)].data());
    va_list arguments;
    va_start(arguments, format);
    const int text = std::vsnprintf(line + prefix, sizeof line - static_cast<size_t>(prefix), format, arguments);
    va_end(arguments);
    // A longer event is cut short; the line still ends.
    size_t length = static_cast<size_t>(prefix) + static_cast<size_t>(text > 0 ? text : 0);
    if (length > sizeof line - 1)
        length = sizeof line - 1;
    line[length++] = '\n';
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, length);
}

}  // namespace ce
