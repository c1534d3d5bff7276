/*
 * Drives a tween's factor from the frame clock and hands the eased value to the subclass through
 * OnSample. Play only sets the direction and enables the component; OnEnable restarts the clock
 * and the delay, and Update then advances the factor.
 */
#include "platform/ui/ui_tweener.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

UITweener::UITweener() { SetEnabled(false); }

void UITweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  if (!enabled()) SetEnabled(true);  // the start (and its delay) is taken in OnEnable
}

void UITweener::ResetToBeginning() {
  factor_ = direction_ < 0 ? 1 : 0;
  lastTime_ = Now();
  waitLeft_ = delay > 0 ? delay : 0;
  Sample(static_cast<float>(factor_));
}

void UITweener::Sample(float factor) {
  factor_ = std::isnan(factor) ? 0.0 : Clamp01(factor);
  OnSample(EaseProgress(easing, factor_));
}

void UITweener::OnEnable() {
  // Restarting the clock here keeps the time spent disabled out of the first step.
  lastTime_ = Now();
  waitLeft_ = delay > 0 ? delay : 0;
}

double UITweener::Now() const {
  const FrameTime& time = Engine::Instance().Time();
  return ignoreTimeScale ? time.unscaledTime : time.time;
}

void UITweener::Update() {
  const double now = Now();
  double delta = now - lastTime_;
  lastTime_ = now;
  if (waitLeft_ > 0) {
    if (delta < waitLeft_) {
      waitLeft_ -= delta;
      return;
    }
    // Only the time beyond the delay moves the factor: 0.1 s left and a 0.25 s frame give 0.15 s.
    delta -= waitLeft_;
    waitLeft_ = 0;
  }
  const double step = duration > 0 ? delta / duration : 1.0;
  factor_ += direction_ * step;

  switch (style) {
    case Style::Once: {
      const bool finished = duration <= 0 || (direction_ > 0 ? factor_ >= 1 : factor_ <= 0);
      if (!finished) break;
      Sample(direction_ > 0 ? 1.0f : 0.0f);
      // Disabled before the callbacks run, so a callback may call Play again and stay enabled.
      SetEnabled(false);
      InvokeAll(onFinished);
      return;
    }
    case Style::Loop:
      // Keeps the overshoot: 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
      if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
      break;
    case Style::PingPong:
      // Reflects the overshoot: 1.2 becomes 0.8, now falling. The clamp below catches a step
      // longer than a whole pass.
      if (factor_ > 1) {
        factor_ = 2 - factor_;
        direction_ = -1;
      } else if (factor_ < 0) {
        factor_ = -factor_;
        direction_ = 1;
      }
      factor_ = Clamp01(static_cast<float>(factor_));
      break;
  }
  OnSample(EaseProgress(easing, factor_));
}

}  // namespace tilefall::platform
