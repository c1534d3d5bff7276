#pragma once
// Making and managing value tweens. Tweens are stepped once per frame by the
// tween runner (a late-work hook of the engine); a tween made during a frame
// takes its first step in the next one. Each running step passes the current
// value to the step callback; the last step passes exactly `to`, then the
// completion callback runs.
#include <cstdint>
#include <functional>

#include "platform/tween/tween.h"

namespace tilefall::platform {

class Tweens {
 public:
  static Tween Float(float from, float to, float duration, std::function<void(float)> onStep);
  static Tween Int(int32_t from, int32_t to, float duration, std::function<void(int32_t)> onStep);
  static Sequence NewSequence();

  // Kills every tween bound to `object` (see Tween::BindTo).
  static void KillBoundTo(const GameObject* object);
  static void KillAll();
  // Tweens alive and running on their own (a sequence counts once, with its steps).
  static size_t ActiveCount();
};

}  // namespace tilefall::platform
