#pragma once
// One star of a rating prompt: its filled picture (`starActive`) shows when the
// rating reaches it; a click reports its position (`index`, from 1).
#include <cstdint>
#include <functional>

#include "platform/component.h"

namespace tilefall {

namespace platform {
class GameObject;
}

class RateItemView : public platform::Component {
 public:
  platform::GameObject* starActive = nullptr;
  int32_t index = 0;
  std::function<void(int32_t)> onStarClick;

  void SetActive(bool active);
  bool active() const;
  void Click() {
    if (onStarClick) onStarClick(index);
  }
};

}  // namespace tilefall
