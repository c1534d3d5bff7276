/*
 * Runs a stepped countdown as one tween sequence. Restart() appends a ring tween and a number
 * callback for each step, then hands the completion to the sequence. Stop(), Pause() and Resume()
 * act on that same sequence, while remaining_ holds the number last shown, not the exact time
 * left.
 */
#include "screens/runend/countdown_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
namespace {

// Whole seconds as "5"; a fractional remainder as "2.5".
std::string SecondsText(float seconds) {
  // The last step may be shorter than the amount it subtracts: 2.5 goes to 1.5, 0.5 and then -0.5,
  // which shows as "0".
  seconds = std::max(seconds, 0.0f);
  const float whole = std::round(seconds);
  if (std::fabs(seconds - whole) < 1e-4f) return std::to_string(static_cast<int>(whole));
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void CountdownView::Restart(float duration, float timePerStep, std::function<void()> OnComplete) {
  Stop();
  gameObject().SetActive(true);
  remaining_ = duration;
  ShowRemaining();
  if (spriteCountdown) spriteCountdown->SetFillAmount(1);
  if (duration <= 0 || timePerStep <= 0) {
    if (OnComplete) OnComplete();
    return;
  }

  // One step per `timePerStep`: the ring runs on linearly through each of them,
  // and the number drops at the end of each. The last step may be shorter.
  const int steps = static_cast<int>(std::ceil(duration / timePerStep - 1e-6f));
  tween = platform::Tweens::NewSequence();
  float elapsed = 0;
  for (int i = 0; i < steps; ++i) {
    const float length = std::min(timePerStep, duration - elapsed);
    const float from = 1 - elapsed / duration;
    elapsed += length;
    // The last step ends at exactly 0, so rounding in `elapsed` leaves no sliver of the ring.
    const float to = i + 1 == steps ? 0.0f : 1 - elapsed / duration;
    tween.Append(platform::Tweens::Float(from, to, length, [this](float fill) {
      if (spriteCountdown) spriteCountdown->SetFillAmount(fill);
    }));
    tween.AppendCallback([this, timePerStep] {
      remaining_ -= timePerStep;
      ShowRemaining();
    });
  }
  tween.OnComplete(std::move(OnComplete));
  tween.BindTo(&gameObject());
}

void CountdownView::Stop() {
  if (tween.IsActive()) tween.Kill();
  tween = {};
}

void CountdownView::Pause() {
  if (tween.IsPlaying()) tween.Pause();
}

void CountdownView::Resume() {
  if (tween.IsActive() && !tween.IsPlaying()) tween.Play();
}

void CountdownView::ShowRemaining() {
  if (lbCountdown) lbCountdown->SetText(SecondsText(remaining_));
}

}  // namespace tilefall
