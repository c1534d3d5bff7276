#pragma once
// One row of the level table: where a level starts, how far it is to the next
// one, and what reaching it gives.
#include <cstdint>

namespace tilefall {

struct ConfigUserLevelItem {
  int32_t level = 0;               // the level this row describes; the table's key
  int32_t EXPInTotal = 0;          // total experience at which this level is reached
  int32_t ExpNeedtoNextLevel = 0;  // experience to the next level; <= 0 marks the final row
  int32_t RewardRuby = 0;          // diamonds given on reaching this level
  float MultiExp = 1.0f;           // multiplier of experience earned at this level
  int32_t maxTurn = 15;            // not part of the text; always 15

  bool operator==(const ConfigUserLevelItem&) const = default;
};

}  // namespace tilefall
