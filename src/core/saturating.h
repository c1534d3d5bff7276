#pragma once
// 32-bit counters read from stored or downloaded numbers stop at the type's ends
// instead of overflowing (which is undefined): a damaged file can hold any value.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tilefall {

inline int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} + int64_t{b}); }

inline int32_t SaturatingMul(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} * int64_t{b}); }

}  // namespace tilefall
