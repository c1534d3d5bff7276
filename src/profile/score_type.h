#pragma once
// Which of a song's three best results an operation addresses.
#include <cstdint>

namespace tilefall {

enum class ScoreType : int32_t {
  Score = 0,
  Star = 1,
  Crown = 2,
};

}  // namespace tilefall
