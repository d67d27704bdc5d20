// What every benchmark of bench/ shares: timing one piece of work, and the
// report of a subject against its baseline from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

template <class F>
double Nanoseconds(F&& f)
{
    auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Totals over all iterations; the counters are per iteration, and "ratio" is
// subject time over baseline time.
inline void Report(benchmark::State& state, double subject, double baseline)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["subject_ns"] = subject / n;
    state.counters["baseline_ns"] = baseline / n;
    state.counters["ratio"] = baseline > 0 ? subject / baseline : 0;
}

// Keeps the calling thread, and every thread and process it starts from now
// on, on the processor it runs on. Work handed between threads is then
// measured as on the one-processor device the emulator models: on a virtual
// machine with several, each hand-over that lands on another processor
// costs an interrupt between them, tens of microseconds that swing from run
// to run and that a baseline without hand-overs never pays.
inline void StayOnOneProcessor()
{
    const int processor = sched_getcpu();
    if (processor < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    sched_setaffinity(0, sizeof one, &one);
}

}  // namespace bench
