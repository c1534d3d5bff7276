#pragma once
// The engine's random generator: one process-wide xorshift128 stream. It starts
// from an unpredictable seed (OS entropy and the clock); tests call InitState to
// make a run reproducible. The same seed gives the same numbers on every machine.
#include <cstdint>

namespace tilefall::platform {

class Random {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  static void InitState(int32_t seed);
  static State state();
  static void SetState(const State& state);

  // An integer from min (included) to maxExclusive (excluded); min when the two are
  // equal. With maxExclusive < min the range runs the other way: (maxExclusive, min].
  static int32_t Range(int32_t min, int32_t maxExclusive);
  // A float from min to max, both included (either order).
  static float Range(float min, float max);
  // A float from 0 to 1, both included.
  static float value();
};

}  // namespace tilefall::platform
