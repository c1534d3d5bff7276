/*
 * Times a loading backdrop with two deadlines set by Show and checked by Tick: one to appear, one
 * to give up.
 */
#include "platform/screen_stack/loading_overlay.h"

#include <algorithm>

#include "platform/engine.h"

namespace tilefall::platform {

void LoadingOverlay::Show(float backdropAlpha, float timeoutSeconds, float appearanceDelaySeconds) {
  const double now = Engine::Instance().Time().realtimeSinceStartup;
  alpha_ = backdropAlpha >= 0 ? std::min(backdropAlpha, 1.0f) : 0.0f;  // NaN reads as 0
  timeoutAt_ = timeoutSeconds > 0 ? now + timeoutSeconds : 0;
  // A repeated Show keeps the first appearance time, so frequent calls cannot put it off.
  if (!requested_) appearAt_ = now + std::max(0.0f, appearanceDelaySeconds);
  requested_ = true;
  Tick(now);
}

void LoadingOverlay::Hide() {
  requested_ = false;
  visible_ = false;
}

void LoadingOverlay::Tick(double now) {
  if (!requested_) return;
  if (timeoutAt_ > 0 && now >= timeoutAt_) {
    // Hidden first, so a listener that calls Show again is not undone.
    Hide();
    onTimedOut.Invoke();
    return;
  }
  if (!visible_ && now >= appearAt_) visible_ = true;
}

}  // namespace tilefall::platform
