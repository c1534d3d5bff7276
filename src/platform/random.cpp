#include "platform/random.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace tilefall::platform {
namespace {

// SplitMix32-style scrambler: spreads a seed over the four state words so that
// close seeds give unrelated streams and the state is never all zero.
uint32_t Scramble(uint32_t& x) {
  x += 0x9E3779B9u;
  uint32_t z = x;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

Random::State Seeded(uint32_t seed) {
  Random::State s;
  s.s0 = Scramble(seed);
  s.s1 = Scramble(seed);
  s.s2 = Scramble(seed);
  s.s3 = Scramble(seed);
  if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s0 = 1;
  return s;
}

Random::State& Current() {
  static Random::State state = [] {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return Seeded(device() ^ static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
  }();
  return state;
}

uint32_t Next() {
  Random::State& s = Current();
  uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

// An offset in [0, span) without the bias of a plain modulo.
uint32_t Below(uint32_t span) {
  const uint32_t limit = static_cast<uint32_t>(-span) % span;  // values under it would favour low offsets
  while (true) {
    const uint64_t product = static_cast<uint64_t>(Next()) * span;
    if (static_cast<uint32_t>(product) >= limit) return static_cast<uint32_t>(product >> 32);
  }
}

}  // namespace

void Random::InitState(int32_t seed) { Current() = Seeded(static_cast<uint32_t>(seed)); }

Random::State Random::state() { return Current(); }

void Random::SetState(const State& state) {
  // An all-zero state would give zeros for ever: it becomes the state of seed 0.
  Current() = (state.s0 | state.s1 | state.s2 | state.s3) == 0 ? Seeded(0) : state;
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (min == maxExclusive) return min;
  if (min < maxExclusive) {
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(static_cast<int64_t>(min) + Below(span));
  }
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - maxExclusive);
  return static_cast<int32_t>(static_cast<int64_t>(min) - Below(span));
}

float Random::Range(float min, float max) {
  const float v = min + (max - min) * value();
  // Rounding may step just past an end; keep the result inside the range.
  const float lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

}  // namespace tilefall::platform
