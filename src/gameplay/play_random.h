#pragma once
// Stand-in for the engine's random generator until the platform's one lands:
// the same calls (InitState, Range), one process-wide xorshift128 stream.
#include <cstdint>

namespace tilefall {

class PlayRandom {
 public:
  static void InitState(int32_t seed);
  // An integer from min (included) to maxExclusive (excluded); min when they are equal.
  static int32_t Range(int32_t min, int32_t maxExclusive);
};

}  // namespace tilefall
