#pragma once
// Purposes of a rewarded video. The values are fixed integers.
#include <string>

namespace tilefall {

enum class RewardType : int {
  Ruby = 0,             // the manager itself credits diamonds on a watched video
  Energy = 1,
  Continue = 2,         // the continue offer acts in its own callback
  MultiplyRewards = 3,
  Custom = 4,           // the requester acts in its own callback
};

inline std::string RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::Ruby: return "Ruby";
    case RewardType::Energy: return "Energy";
    case RewardType::Continue: return "Continue";
    case RewardType::MultiplyRewards: return "MultiplyRewards";
    case RewardType::Custom: return "Custom";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace tilefall
