/*
 * Global new and delete go straight to malloc and free, with an atomic tally that itself allocates
 * nothing.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would end in bad_alloc, so size 0 asks for 1 byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
