#pragma once
// A countdown widget: a number and a ring that empties (a sprite filled radially).
// Restart(duration, timePerStep, onComplete) shows it and runs, together, the
// ring from its fill to 0 over `duration` seconds and, every `timePerStep`
// seconds, the number down by one step; `onComplete` runs once both are done.
// Stop() ends it without calling `onComplete`; Pause() and Resume() hold it.
#include <functional>

#include "platform/component.h"
#include "platform/tween/tween.h"

namespace tilefall {

namespace platform {
class UILabel;
class UISprite;
}  // namespace platform

class CountdownView : public platform::Component {
 public:
  platform::UILabel* lbCountdown = nullptr;
  platform::UISprite* spriteCountdown = nullptr;
  platform::Sequence tween;  // the running countdown

  void Restart(float duration, float timePerStep, std::function<void()> OnComplete);
  void Stop();
  void Pause();
  void Resume();

  bool IsRunning() const { return tween.IsPlaying(); }
  bool IsPaused() const { return tween.IsActive() && !tween.IsPlaying(); }
  // Seconds the number shows now.
  float remaining() const { return remaining_; }

 private:
  void ShowRemaining();

  float remaining_ = 0;
};

}  // namespace tilefall
