/*
 * Draws integers from one shared four-word state, seeded from the clock on first use. InitState
 * replaces the whole state, so the same seed repeats the same draws.
 */
#include "gameplay/play_random.h"

#include <chrono>

namespace tilefall {
namespace {

struct State {
  uint32_t s[4];
};

State Seeded(uint32_t seed) {
  // Spread the seed over the four words (splitmix-style) so that no word is zero.
  State st{};
  uint64_t x = seed;
  for (auto& w : st.s) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Setting the low bit keeps the word nonzero; from an all-zero state Next would return zero
    // forever.
    w = static_cast<uint32_t>(z ^ (z >> 31)) | 1u;
  }
  return st;
}

State& Current() {
  static State state = Seeded(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return state;
}

uint32_t Next() {
  State& st = Current();
  uint32_t t = st.s[3];
  const uint32_t s = st.s[0];
  st.s[3] = st.s[2];
  st.s[2] = st.s[1];
  st.s[1] = s;
  t ^= t << 11;
  t ^= t >> 8;
  st.s[0] = t ^ s ^ (s >> 19);
  return st.s[0];
}

}  // namespace

void PlayRandom::InitState(int32_t seed) { Current() = Seeded(static_cast<uint32_t>(seed)); }

int32_t PlayRandom::Range(int32_t min, int32_t maxExclusive) {
  // An empty or reversed range returns here, before a zero span could reach the modulo.
  if (maxExclusive <= min) return min;
  const uint32_t span = static_cast<uint32_t>(maxExclusive - min);
  // For Range(3, 7) the span is 4, so a draw of 10 gives 3 + 2 = 5.
  return min + static_cast<int32_t>(Next() % span);
}

}  // namespace tilefall
