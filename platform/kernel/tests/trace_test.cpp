#include "kernel/device_paths.h"
#include "kernel/tests/temp_device.h"
#include "kernel/trace.h"

#include <ce/ce.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

using ce::TraceArea;
using ce::TraceAreas;
using ce::TraceBit;

namespace {

constexpr TraceAreas kEveryArea = TraceBit(TraceArea::Count) - 1;

// What `action` writes on stderr (descriptor 2, where trace lines go).
std::string StderrOf(const std::function<void()>& action)
{
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// Traces the given areas for the life of one test, whatever CEDEV_TRACE says.
class TracedAreas {
public:
    explicit TracedAreas(TraceAreas areas) : before_(ce::SetTraceAreas(areas)) {}
    ~TracedAreas() { ce::SetTraceAreas(before_); }
    TracedAreas(const TracedAreas&) = delete;
    TracedAreas& operator=(const TracedAreas&) = delete;

private:
    TraceAreas before_;
};

// The stderr of trace_child run as process `pid` with CEDEV_TRACE set to
// `trace` (unset when null).
std::string StderrOfChild(const char* trace, pid_t& pid)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char child[] = TRACE_CHILD;
    char* argv[] = {child, nullptr};
    if (trace)
        setenv("CEDEV_TRACE", trace, 1);
    const int failed = posix_spawn(&pid, child, &actions, nullptr, argv, environ);
    unsetenv("CEDEV_TRACE");
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed: " + text;
    return text;
}

struct ParseRow {
    const char* name;
    const char* list;
    TraceAreas areas;
    std::vector<std::string> unknown;
};

TEST(TraceAreas, ParsesTheNamedAreas)
{
    const ParseRow rows[] = {
        {"empty", "", 0, {}},
        {"one", "fs", TraceBit(TraceArea::Files), {}},
        {"every name", "msg,proto,reg,fs,modules", kEveryArea, {}},
        {"all", "all", kEveryArea, {}},
        {"spaces around names", "  msg , \treg\t,modules ",
         TraceBit(TraceArea::Messages) | TraceBit(TraceArea::Registry) | TraceBit(TraceArea::Modules), {}},
        {"empty items", ",proto,,", TraceBit(TraceArea::Protocol), {}},
        {"named twice", "reg,reg", TraceBit(TraceArea::Registry), {}},
        {"unknown names skipped", "fs,disk,modules", TraceBit(TraceArea::Files) | TraceBit(TraceArea::Modules),
         {"disk"}},
        {"names are lower case", "MSG", 0, {"MSG"}},
        {"no number switch", "1", 0, {"1"}},
        {"a space is no separator", "msg fs", 0, {"msg fs"}},
    };
    for (const ParseRow& row : rows) {
        std::vector<std::string> unknown;
        EXPECT_EQ(ce::ParseTraceAreas(row.list, &unknown), row.areas) << row.name;
        EXPECT_EQ(unknown, row.unknown) << row.name;
    }
}

TEST(TraceAreas, ReadsTheEnvironmentAndNamesWhatItDoesNotKnow)
{
    setenv("CEDEV_TRACE", " reg, nope ", 1);
    TraceAreas areas = 0;
    const std::string said = StderrOf([&] { areas = ce::TraceAreasFromEnvironment(); });
    unsetenv("CEDEV_TRACE");
    EXPECT_EQ(areas, TraceBit(TraceArea::Registry));
    EXPECT_NE(said.find("\"nope\""), std::string::npos) << said;
    EXPECT_EQ(said.find("reg\""), std::string::npos) << "a known name is not reported: " << said;
    EXPECT_EQ(ce::TraceAreasFromEnvironment(), 0u) << "unset: nothing traced";
}

TEST(TraceAreas, AreReadWhenTheLibraryLoads)
{
    struct Row {
        const char* trace;
        bool traced;
    };
    const Row rows[] = {{"reg", true}, {" msg , reg ", true}, {"msg,fs", false}, {"", false}, {nullptr, false}};
    for (const Row& row : rows) {
        pid_t pid = 0;
        const std::string said = StderrOfChild(row.trace, pid);
        const std::string name = row.trace ? std::string("\"") + row.trace + "\"" : "unset";
        const std::string line = "trace[" + std::to_string(pid) + "] reg: RegCloseKey 0x5a5a0\n";
        EXPECT_EQ(said.find(line) != std::string::npos, row.traced)
            << "CEDEV_TRACE " << name << " wrote: " << said;
        EXPECT_EQ(said.find("the child failed"), std::string::npos) << said;
    }
}

// One traced call per area, with what its line says.
struct CallRow {
    TraceArea area;
    const char* areaName;
    std::function<void(const TempDevice&)> call;
    std::string expected;
};

class TracedCall : public ::testing::Test {
protected:
    std::string LinesOf(TraceAreas areas, const CallRow& row)
    {
        TracedAreas traced(areas);
        return StderrOf([&] { row.call(device_); });
    }

    TempDevice device_;
};

TEST_F(TracedCall, WritesItsLineOnlyWhenItsAreaIsOn)
{
    const std::string thread = std::to_string(GetCurrentThreadId());
    const CallRow rows[] = {
        {TraceArea::Messages, "msg",
         [](const TempDevice&) {
             PostThreadMessageW(GetCurrentThreadId(), WM_USER + 1, 2, 3);
             MSG msg;
             while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
             }
         },
         "post thread=" + thread + " msg=0x0401 wp=0x2 lp=0x3"},
        {TraceArea::Registry, "reg", [](const TempDevice&) { RegCloseKey(reinterpret_cast<HKEY>(0x5a5a0)); },
         "RegCloseKey 0x5a5a0"},
        {TraceArea::Files, "fs", [](const TempDevice&) { ce::ResolveDevicePath(u"\\a<b", false); },
         "\"\\a<b\" refused: invalid name"},
        {TraceArea::Modules, "modules",
         [](const TempDevice& device) {
             device.MakeFile("windows/junk.dll", "no shared object");
             LoadLibraryW(u"\\windows\\junk.dll");
         },
         "not a shared object: "},
    };
    const std::string pid = std::to_string(getpid());
    for (const CallRow& row : rows) {
        const std::string prefix = "trace[" + pid + "] " + row.areaName + ": ";
        const std::string on = LinesOf(TraceBit(row.area), row);
        EXPECT_EQ(on.rfind(prefix + row.expected, 0), 0u) << row.areaName << " on wrote: " << on;
        EXPECT_EQ(on.back(), '\n') << row.areaName;
        EXPECT_EQ(std::count(on.begin(), on.end(), '\n'), 1) << row.areaName << " on wrote: " << on;
        EXPECT_EQ(LinesOf(0, row), "") << row.areaName << " with every area off";
        EXPECT_EQ(LinesOf(kEveryArea & ~TraceBit(row.area), row).find(prefix), std::string::npos)
            << row.areaName << " with every other area on";
    }
}

TEST(TraceLine, CutsALongEventShortAndStillEndsTheLine)
{
    TracedAreas traced(kEveryArea);
    const std::string longText(10000, 'x');
    const std::string line = StderrOf([&] { CE_TRACE(Files, "%s", longText.c_str()); });
    ASSERT_FALSE(line.empty());
    EXPECT_LT(line.size(), longText.size());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST(TraceLine, EvaluatesNoArgumentWhenItsAreaIsOff)
{
    TracedAreas traced(0);
    int evaluated = 0;
    const std::string said = StderrOf([&] { CE_TRACE(Modules, "%d", ++evaluated); });
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(said, "");
}

}  // namespace
