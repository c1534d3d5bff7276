#pragma once
// The loading overlay: a backdrop over everything while something loads. It
// appears only after an appearance delay (quick loads never flash it) and hides
// itself after a time-out, telling the time-out listeners. Times are real seconds.
// The stack manager owns it, steps it every frame and ignores the back key while
// it is visible.
#include "platform/callback_list.h"

namespace tilefall::platform {

class LoadingOverlay {
 public:
  // timeoutSeconds <= 0: no time-out. appearanceDelaySeconds <= 0: visible at once.
  // Showing again while requested keeps it visible if it already is, takes the new
  // alpha and starts the time-out afresh.
  void Show(float backdropAlpha, float timeoutSeconds, float appearanceDelaySeconds);
  void Hide();

  // Asked to show (possibly still within the appearance delay).
  bool IsRequested() const { return requested_; }
  bool IsVisible() const { return visible_; }
  // The backdrop's alpha as drawn now: 0 while not visible.
  float backdropAlpha() const { return visible_ ? alpha_ : 0.0f; }

  CallbackList<> onTimedOut;

  // Moves the overlay to the time `now` (real seconds since start-up).
  void Tick(double now);

 private:
  bool requested_ = false;
  bool visible_ = false;
  float alpha_ = 0;
  double appearAt_ = 0;
  double timeoutAt_ = 0;  // 0: none
};

}  // namespace tilefall::platform
