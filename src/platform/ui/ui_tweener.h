#pragma once
// Base of the widget tweens (alpha, position). A tweener runs while it is
// enabled, moving its factor from 0 to 1 (forward) or 1 to 0 (reverse) over
// `duration` seconds after `delay` seconds, and samples its value each frame.
// Tweeners start disabled: a layout adds them, the game plays them.
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/tween/ease.h"

namespace tilefall::platform {

class UITweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1;
  float delay = 0;               // waited each time the tweener starts running
  bool ignoreTimeScale = false;  // run on real time
  Ease easing = Ease::Linear;
  Style style = Style::Once;
  // Called each time a Once tweener reaches its end in the direction it plays.
  std::vector<std::function<void()>> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction (factor 0 forward, 1 reverse), sampled there.
  void ResetToBeginning();
  // Jumps to `factor` (0..1) and applies the value there; the running state is unchanged.
  void Sample(float factor);

  float tweenFactor() const { return factor_; }
  bool playsForward() const { return direction_ > 0; }

 protected:
  UITweener();
  // Applies the value at eased progress t (0..1; exactly 0 and 1 at the ends).
  virtual void OnSample(double t) = 0;

  void OnEnable() override;
  void Update() override;

 private:
  double Now() const;

  double factor_ = 0;
  int direction_ = 1;
  double lastTime_ = 0;
  double waitLeft_ = 0;
};

}  // namespace tilefall::platform
