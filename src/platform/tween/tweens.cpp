/*
 * Passes the public tween calls on to the single runner: making a tween or sequence brings the
 * runner up when needed, while killing and counting only look for one that already exists.
 */
#include "platform/tween/tweens.h"

#include "platform/tween/tween_runner.h"

namespace tilefall::platform {

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onStep) {
  return TweenRunner::Instance().NewValue<float>(from, to, duration, std::move(onStep));
}

Tween Tweens::Int(int32_t from, int32_t to, float duration, std::function<void(int32_t)> onStep) {
  return TweenRunner::Instance().NewValue<int32_t>(from, to, duration, std::move(onStep));
}

Sequence Tweens::NewSequence() { return TweenRunner::Instance().NewSequence(); }

void Tweens::KillBoundTo(const GameObject* object) {
  if (TweenRunner* run = TweenRunner::Existing()) run->KillBoundTo(object);
}

void Tweens::KillAll() {
  if (TweenRunner* run = TweenRunner::Existing()) run->KillAll();
}

size_t Tweens::ActiveCount() {
  // With no runner nothing can be running, so 0 is the true count.
  const TweenRunner* run = TweenRunner::Existing();
  return run ? run->ActiveCount() : 0;
}

}  // namespace tilefall::platform
