#pragma once
// Counts heap allocations so that the benchmarks can show what a frame allocates in steady state.
// Replaces the global operator new: include it from exactly one source file of a benchmark executable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that these pair with the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

// Reports the allocations of the measured loop per iteration, as the counter "allocs/iter".
struct AllocationCounter {
    benchmark::State& state;
    long long start = g_allocations.load();
    ~AllocationCounter() {
        state.counters["allocs/iter"] = static_cast<double>(g_allocations.load() - start) /
                                        static_cast<double>(std::max<long long>(1, state.iterations()));
    }
};
