#pragma once
// Heap allocations counted while `g_counting` is on, by a replacement operator
// new linked into the benchmarks that report allocations per frame.
#include <atomic>

extern std::atomic<bool> g_counting;
extern std::atomic<long long> g_allocations;
