/*
 * Computes each pause's due time when it is asked for and records it on resuming, ready for the
 * next.
 */
#include "core/startup/real_time_pauses.h"

#include "platform/frame_time.h"

namespace tilefall {

using platform::Time;

RealTimePauses::Pause RealTimePauses::For(double seconds) {
  const bool followsInThisFrame = last_->endedInFrame == Time::frameCount();
  const double from = followsInThisFrame ? last_->due : Time::realtimeSinceStartup();
  return Pause(last_, from + seconds);
}

bool RealTimePauses::Pause::await_ready() const noexcept { return due_ <= Time::realtimeSinceStartup(); }

void RealTimePauses::Pause::await_suspend(platform::Routine::Handle h) const {
  platform::WaitForSecondsRealtime(due_ - Time::realtimeSinceStartup()).await_suspend(h);
}

void RealTimePauses::Pause::await_resume() const noexcept {
  // Runs even when await_ready skipped the suspension, so a pause already over still passes its
  // due time on.
  last_->due = due_;
  last_->endedInFrame = Time::frameCount();
}

}  // namespace tilefall
