// What every benchmark of bench/ shares: timing one piece of work, and the
// report of a subject against its baseline from the same run.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace bench
