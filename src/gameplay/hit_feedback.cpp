/*
 * Runs three separate effects from one frame delta: a rating word, the lane lights and a shake of
 * the note camera. ShowWord and ShakeField only start their effect; Update then carries it to its
 * end, and a negative word_ or shakeAge_ means that nothing is running. The lanes have no start
 * call, as they are read from the touches each frame. They look through the same camera that the
 * shake moves, so they subtract its offset.
 */
#include "gameplay/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "gameplay/on_s_note.h"
#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
using platform::Vector2;

namespace {
// A word pops in large, settles, then rises a little and fades out.
constexpr float kPopSeconds = 0.12f;
constexpr float kPopScale = 1.3f;
constexpr float kFadeFrom = 0.35f;  // s into its life the fade begins
constexpr float kRise = 70;         // UI units over its life
// A lit lane comes on at once and dims over this after its last finger lifts.
constexpr float kLaneDimSeconds = 0.18f;
constexpr float kLaneLitAlpha = 1;
constexpr float kShakeAmplitude = 22;  // world units
constexpr float kShakeHz = 22;
constexpr float kPi = 3.14159265f;

constexpr float kHalfScreenWidth = 540;

// At 1.3 scale a label 400 wide reaches 260 to each side, so its centre stays within 280 of the
// middle. A label wider than the screen gets a range of 0 and is centred.
void Pose(platform::UILabel* label, Vector2 at, float scale, float alpha) {
  if (!label) return;
  // Kept on the screen whole, as large as it is drawn now.
  const float furthest = std::max(0.0f, kHalfScreenWidth - label->width() * scale / 2);
  auto& object = label->gameObject();
  object.SetLocalPosition({std::clamp(at.x, -furthest, furthest), at.y, 0});
  object.SetLocalScale({scale, scale, 1});
  label->SetAlpha(alpha);
}

bool IsDown(platform::TouchPhase phase) {
  return phase != platform::TouchPhase::Ended && phase != platform::TouchPhase::Canceled;
}
}  // namespace

// --- Words ---

void HitFeedback::ShowWord(Rating rating, Vector2 at) {
  HideWords();
  word_ = static_cast<int>(rating);
  wordAge_ = 0;
  wordAt_ = at;
  Pose(words[static_cast<size_t>(word_)], at, kPopScale, 1);
}

void HitFeedback::HideWords() {
  for (platform::UILabel* label : words)
    if (label) label->SetAlpha(0);
  word_ = -1;
}

const platform::UILabel* HitFeedback::shownWord() const {
  return word_ >= 0 ? words[static_cast<size_t>(word_)] : nullptr;
}

void HitFeedback::StepWord(float dt) {
  if (word_ < 0) return;
  wordAge_ += dt;
  if (wordAge_ >= kWordSeconds) {
    HideWords();
    return;
  }
  const float pop = std::min(wordAge_ / kPopSeconds, 1.0f);
  // Halfway through the pop, at 0.06 s, the eased part is 0.75 and the scale 1.075.
  const float scale = kPopScale + (1 - kPopScale) * (1 - (1 - pop) * (1 - pop));  // eases out
  const float fade = wordAge_ <= kFadeFrom ? 1 : 1 - (wordAge_ - kFadeFrom) / (kWordSeconds - kFadeFrom);
  const Vector2 at{wordAt_.x, wordAt_.y + kRise * wordAge_ / kWordSeconds};
  Pose(words[static_cast<size_t>(word_)], at, scale, fade);
}

// --- Lanes ---

bool HitFeedback::laneLit(int lane) const {
  return lane >= 0 && lane < kLanes && laneGlow_[static_cast<size_t>(lane)] >= 1;
}

void HitFeedback::StepLanes(float dt) {
  const int count = platform::Input::touchCount();
  // A lane still dimming keeps the step running after the last finger lifts, or its light would
  // stay partly lit.
  if (count == 0 && !anyLaneGlows_) return;  // most frames: nothing down, nothing fading
  std::array<bool, kLanes> down{};
  if (noteCamera) {
    for (int i = 0; i < count; ++i) {
      const platform::Touch touch = platform::Input::GetTouch(i);
      if (!IsDown(touch.phase)) continue;
      const auto world = noteCamera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
      const float x = world.x - shakeOffset();  // the lights stand still while the field shakes
      // floor, not a plain cast, sends a touch just left of the field to lane -1 instead of lane
      // 0.
      const int lane = static_cast<int>(std::floor((x - fieldLeft) / OnSNote::kLaneWidth));
      if (lane >= 0 && lane < kLanes) down[static_cast<size_t>(lane)] = true;
    }
  }
  anyLaneGlows_ = false;
  for (size_t i = 0; i < laneGlow_.size(); ++i) {
    float& glow = laneGlow_[i];
    const float before = glow;
    // A 0.018 s frame takes off a tenth, so a full glow is gone after about ten.
    glow = down[i] ? 1 : std::max(0.0f, glow - dt / kLaneDimSeconds);
    if (glow != before && laneLights[i]) laneLights[i]->SetAlpha(kLaneLitAlpha * glow);
    anyLaneGlows_ = anyLaneGlows_ || glow > 0;
  }
}

// --- Shake ---

float HitFeedback::shakeOffset() const {
  if (shakeAge_ < 0 || !noteCamera) return 0;
  return noteCamera->gameObject().localPosition().x - shakeBaseX_;
}

void HitFeedback::ShakeField() {
  if (!noteCamera) return;
  // A shake begun during another keeps the first base; reading x again would take a displaced
  // camera for its resting place.
  if (shakeAge_ < 0) shakeBaseX_ = noteCamera->gameObject().localPosition().x;
  shakeAge_ = 0;
}

void HitFeedback::StepShake(float dt) {
  if (shakeAge_ < 0 || !noteCamera) return;
  shakeAge_ += dt;
  if (shakeAge_ >= kShakeSeconds) {
    EndShake();
    return;
  }
  // The swing shrinks linearly: at half time, 0.175 s, it reaches 11 units at most.
  const float decay = 1 - shakeAge_ / kShakeSeconds;
  auto& camera = noteCamera->gameObject();
  const auto p = camera.localPosition();
  // Only x belongs to the shake; y and z are passed through as just read, so the field's scroll is
  // kept.
  camera.SetLocalPosition({shakeBaseX_ + kShakeAmplitude * decay * std::sin(2 * kPi * kShakeHz * shakeAge_), p.y, p.z});
}

void HitFeedback::EndShake() {
  if (shakeAge_ < 0) return;
  shakeAge_ = -1;
  if (!noteCamera) return;
  auto& camera = noteCamera->gameObject();
  const auto p = camera.localPosition();
  camera.SetLocalPosition({shakeBaseX_, p.y, p.z});
}

// --- Frame ---

void HitFeedback::Update() {
  const float dt = platform::Time::deltaTime();
  StepWord(dt);
  StepLanes(dt);
  StepShake(dt);
}

// Update no longer runs once disabled, so an unfinished shake would leave the camera off its base.
void HitFeedback::OnDisable() { EndShake(); }

}  // namespace tilefall
