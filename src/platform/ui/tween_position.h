#pragma once
// Moves its object's local position from `from` to `to`.
#include "platform/math.h"
#include "platform/ui/ui_tweener.h"

namespace tilefall::platform {

class TweenPosition : public UITweener {
 public:
  Vector3 from{};
  Vector3 to{};

 protected:
  void OnSample(double t) override;
};

}  // namespace tilefall::platform
