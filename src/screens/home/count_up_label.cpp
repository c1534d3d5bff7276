#include "screens/home/count_up_label.h"

#include <algorithm>
#include <string>

#include "platform/frame_time.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sound.h"

namespace tilefall {

void CountUpLabel::Start() {
  if (!counting()) SuspendUpdates();
}

void CountUpLabel::CountTo(int32_t value) {
  if (value <= shown_) {
    Show(value);
    return;
  }
  target_ = value;
  // Small gains count one by one; large ones in at most kMaxSteps steps.
  step_ = std::max<int32_t>(1, (target_ - shown_ + kMaxSteps - 1) / kMaxSteps);
  untilNextStep_ = 0;  // the first step shows on the next frame, the others kStepSeconds apart
  ResumeUpdates();
}

void CountUpLabel::Show(int32_t value) {
  target_ = value;
  SetShown(value);
  SuspendUpdates();
}

void CountUpLabel::Update() {
  if (!counting()) {
    SuspendUpdates();
    return;
  }
  if (untilNextStep_ > 0) {
    untilNextStep_ -= platform::Time::deltaTime();
    if (untilNextStep_ > 1e-6) return;  // frame times add up in single precision
  }
  untilNextStep_ = std::max(0.0, untilNextStep_) + kStepSeconds;
  SetShown(std::min(target_, shown_ + step_));
  platform::UISound::Play(platform::UISoundCue::CountStep);
}

void CountUpLabel::SetShown(int32_t value) {
  shown_ = value;
  if (label_) label_->SetText(std::to_string(value));  // a short number: no allocation
}

}  // namespace tilefall
