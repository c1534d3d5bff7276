/*
 * Colours a short tile through its states by tinting two sprites, either of which may be null. A
 * touch restarts flashAge_ and resumes updates; Update then fades the underlay and suspends itself
 * on the first call that finds the age negative.
 */
#include "gameplay/on_simp.h"

#include <algorithm>

#include "platform/frame_time.h"

namespace tilefall {
namespace {
constexpr platform::Color kUnderlayColor{1, 1, 1, 1};

platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void OnSimp::OnSetup(float unitsPerMs) {
  if (noteBg2) noteBg2->SetColor({1, 1, 1, 1});
  if (noteBg) noteBg->SetColor(kUnderlayColor);
  flashAge_ = -1;
  height = HEIGHT;
  if (noteBg) {
    auto& bg = noteBg->gameObject();
    auto p = bg.localPosition();
    bg.SetLocalPosition({p.x, HEIGHT / 2, p.z});
  }
}

void OnSimp::OnTouchDown(platform::Vector2) {
  if (noteBg2) noteBg2->SetColor(PRESSED_COLOR);
  if (noteBg) noteBg->SetColor(kFlashColor);
  flashAge_ = 0;
  ResumeUpdates();
}

void OnSimp::OnMissed() {
  flashAge_ = -1;
  if (noteBg2) noteBg2->SetColor(PRESSED_COLOR);
  if (noteBg) noteBg->SetColor(kMissedColor);
}

void OnSimp::Update() {
  if (flashAge_ < 0) {
    SuspendUpdates();
    return;
  }
  flashAge_ += platform::Time::deltaTime();
  // Capped at 1 so a long frame still ends exactly on kPlayedColor; 0.11 s gives t = 0.5 and alpha
  // 0.64.
  const float t = std::min(flashAge_ / kFlashSeconds, 1.0f);
  if (noteBg) noteBg->SetColor(Mix(kFlashColor, kPlayedColor, t));
  if (t >= 1) flashAge_ = -1;
}

}  // namespace tilefall
