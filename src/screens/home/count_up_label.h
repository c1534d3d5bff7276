#pragma once
// A number label that counts up to a new value instead of jumping to it: a step
// every kStepSeconds of game time, at most kMaxSteps, each one ticking (the
// count-step cue, ui_sound.h). A lower value is shown at once and silently.
// Idle, it takes no frame time.
#include <cstdint>

#include "platform/component.h"

namespace tilefall {

namespace platform {
class UILabel;
}

class CountUpLabel : public platform::Component {
 public:
  static constexpr double kStepSeconds = 0.05;
  static constexpr int32_t kMaxSteps = 12;

  // The label counted on (on this object or elsewhere); none shows nothing.
  void SetLabel(platform::UILabel* label) { label_ = label; }

  // Counts from the value shown to `value` (up), or shows it at once (down, or equal).
  void CountTo(int32_t value);
  // Shows `value` at once, silently.
  void Show(int32_t value);

  int32_t shown() const { return shown_; }
  int32_t target() const { return target_; }
  bool counting() const { return shown_ != target_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetShown(int32_t value);

  platform::UILabel* label_ = nullptr;
  int32_t shown_ = 0;
  int32_t target_ = 0;
  int32_t step_ = 1;
  double untilNextStep_ = 0;
};

}  // namespace tilefall
