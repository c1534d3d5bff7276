/*
 * Runs each diamond flight from a single clock, elapsed_. Launch freezes the balance, the share
 * won and the burst points, then wakes the updates; Update advances the clock, has Place derive
 * each diamond's position from it, and calls Land for each landing that is due. Land hands the
 * counter its next value, and the last landing or Finish returns it to the profile's balance.
 * Create registers the flight in a slot kept per world, through which the static FlyFrom finds it.
 */
#include "screens/home/diamond_flight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/singleton_registry.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "profile/profile_helper.h"
#include "screens/home/count_up_label.h"

namespace tilefall {
namespace {

using platform::GameObject;
using platform::Vector3;

constexpr const char* kDiamondPicture = "icons/icon_diamond";
constexpr float kPi = 3.14159265f;
constexpr float kBurstRadius = 150;
constexpr float kPopSeconds = 0.2f;  // the counter's icon pops as a diamond lands
constexpr float kPopAmount = 0.3f;
constexpr float kArrivalScale = 0.6f;
constexpr float kNever = -1e9f;

DiamondFlight*& Registered() {
  static platform::WorldScoped<DiamondFlight*> current;
  return current.get();
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
float SmoothStep(float t) { return t * t * (3 - 2 * t); }

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0}; }

}  // namespace

DiamondFlight* DiamondFlight::Create(GameObject& parent, CountUpLabel* counter, GameObject* target) {
  GameObject* root = parent.AddChild("DiamondFlight");
  root->SetLayer(kLayer);
  auto* flight = root->AddComponent<DiamondFlight>();
  flight->counter_ = counter;
  flight->target_ = target;

  GameObject* cameraObject = root->AddChild("DiamondFlightCamera");
  flight->camera_ = cameraObject->AddComponent<platform::Camera>();
  flight->camera_->SetDepth(kCameraDepth);
  flight->camera_->SetCullingMask(1 << kLayer);
  flight->camera_->SetClearFlags(platform::CameraClearFlags::Depth);
  const auto* ui = parent.GetComponent<platform::UIRoot>();
  // Orthographic size is half the height seen, so the flight's camera shows as many units as the
  // UI root does.
  flight->camera_->SetOrthographicSize((ui ? ui->activeHeight() : platform::UIRoot::kDesignHeight) / 2);

  for (int i = 0; i < kDiamonds; ++i) {
    GameObject* diamond = root->AddChild("Diamond" + std::to_string(i));
    diamond->SetLayer(kLayer);
    auto* sprite = diamond->AddComponent<platform::UISprite>();
    sprite->SetSpriteName(kDiamondPicture);
    sprite->SetSize({kDiamondSize, kDiamondSize});
    sprite->SetDepth(i);
    diamond->SetActive(false);
    flight->diamonds_[static_cast<size_t>(i)] = diamond;
  }
  Registered() = flight;
  return flight;
}

DiamondFlight* DiamondFlight::Current() { return Registered(); }

bool DiamondFlight::FlyFrom(const GameObject* source, int32_t amount, float delay) {
  DiamondFlight* flight = Current();
  return flight && flight->Launch(source, amount, delay);
}

// Three diamonds without delay take 0.3 + 0.12 + 0.5 = 0.92 s.
float DiamondFlight::DurationSeconds(int32_t amount, float delay) {
  const int count = std::clamp<int32_t>(amount, 1, kDiamonds);
  return delay + kBurstSeconds + kStaggerSeconds * static_cast<float>(count - 1) + kFlySeconds;
}

bool DiamondFlight::Launch(const GameObject* source, int32_t amount, float delay) {
  if (!source || amount <= 0 || !counter_) return false;
  // Finish hides the old diamonds; a smaller new flight would leave the surplus ones on screen.
  if (flying_) Finish();
  const int32_t balance = ProfileHelper::Instance().CurrentDiamond();
  // The cap keeps from_ at zero or above: with 5 in the profile and 8 announced, 5 are counted
  // from 0.
  amount_ = std::min(amount, balance);
  from_ = balance - amount_;
  count_ = std::clamp<int32_t>(amount_, 1, kDiamonds);
  landed_ = 0;
  elapsed_ = -delay;
  lastLandingAt_ = kNever;
  source_ = source->position();
  source_.z = 0;
  // Evenly round the source, a little uneven in reach.
  for (int i = 0; i < count_; ++i) {
    const float angle = 0.4f + 2 * kPi * static_cast<float>(i) / static_cast<float>(count_);
    const float reach = kBurstRadius * (0.7f + 0.15f * static_cast<float>(i % 3));
    burstTo_[static_cast<size_t>(i)] = {source_.x + std::cos(angle) * reach, source_.y + std::sin(angle) * reach, 0};
  }
  flying_ = true;
  counter_->Show(from_);
  ResumeUpdates();
  return true;
}

int DiamondFlight::diamondsInFlight() const {
  int shown = 0;
  for (const GameObject* diamond : diamonds_)
    if (diamond && diamond->activeSelf()) ++shown;
  return shown;
}

void DiamondFlight::Start() {
  // A launch can come before Start, and suspending then would freeze it.
  if (!flying_) SuspendUpdates();
}

void DiamondFlight::Update() {
  // Unscaled time keeps the flight moving while game time is paused.
  elapsed_ += platform::Time::unscaledDeltaTime();
  if (flying_ && elapsed_ >= 0) {
    for (int i = 0; i < count_; ++i) Place(i, elapsed_);
    // The first landing is due at 0.8 s and the next ones 0.06 s apart; a long frame can bring
    // several, hence the loop below.
    const float firstLanding = kBurstSeconds + kFlySeconds;
    while (flying_ && elapsed_ >= firstLanding + kStaggerSeconds * static_cast<float>(landed_)) Land();
  }
  // The counter's icon pops at each landing and settles.
  const float since = elapsed_ - lastLandingAt_;
  const bool popping = since >= 0 && since < kPopSeconds;
  if (target_) {
    const float s = popping ? 1 + kPopAmount * std::sin(kPi * since / kPopSeconds) : 1;
    target_->SetLocalScale({s, s, 1});
  }
  // The pop outlasts the last landing, so updates stop only once the icon has been set back to
  // scale 1.
  if (!flying_ && !popping) SuspendUpdates();
}

// Diamond `i` at `t` seconds after the diamonds left: bursting out, then flying
// on a curve that bows to alternate sides, shrinking as it nears the counter.
void DiamondFlight::Place(int i, float t) {
  GameObject* diamond = diamonds_[static_cast<size_t>(i)];
  if (!diamond || i < landed_) return;
  const Vector3 burst = burstTo_[static_cast<size_t>(i)];
  Vector3 at;
  float scale;
  const float leaves = kBurstSeconds + kStaggerSeconds * static_cast<float>(i);
  if (t < kBurstSeconds) {
    const float u = EaseOut(t / kBurstSeconds);
    at = Lerp(source_, burst, u);
    scale = 0.4f + 0.6f * u;
  } else if (t < leaves) {
    at = burst;
    scale = 1;
  } else {
    // Read on every frame, so the path follows a counter that moves with its bar.
    Vector3 end = target_ ? target_->position() : source_;
    end.z = 0;
    const float u = SmoothStep(std::min(1.0f, (t - leaves) / kFlySeconds));
    const Vector3 mid = Lerp(burst, end, 0.5f);
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * 0.25f;
    // The control point is the midpoint pushed sideways by a quarter of the distance: from (0, 0)
    // to (0, 400) it is (-100, 200) for an even diamond and (100, 200) for an odd one.
    const Vector3 bow{mid.x - (end.y - burst.y) * side, mid.y + (end.x - burst.x) * side, 0};
    // Blending the two blends gives a quadratic curve that starts at burst and ends at end.
    at = Lerp(Lerp(burst, bow, u), Lerp(bow, end, u), u);
    scale = 1 - (1 - kArrivalScale) * u;
  }
  diamond->SetPosition(at);
  diamond->SetLocalScale({scale, scale, 1});
  if (!diamond->activeSelf()) diamond->SetActive(true);
}

// The next diamond reaches the counter, which counts its share on.
void DiamondFlight::Land() {
  lastLandingAt_ = elapsed_;
  if (GameObject* diamond = diamonds_[static_cast<size_t>(landed_)]) diamond->SetActive(false);
  ++landed_;
  if (landed_ >= count_) {
    flying_ = false;
    counter_->CountTo(ProfileHelper::Instance().CurrentDiamond());
    return;
  }
  // The 64-bit product cannot overflow, and the division rounds down: 20 diamonds over 8 landings
  // give 2, 5, 7 and so on. The last landing reads the profile instead, so it includes any change
  // made meanwhile.
  counter_->CountTo(from_ + static_cast<int32_t>(static_cast<int64_t>(amount_) * landed_ / count_));
}

void DiamondFlight::Finish() {
  for (GameObject* diamond : diamonds_)
    if (diamond && diamond->activeSelf()) diamond->SetActive(false);
  if (target_) target_->SetLocalScale({1, 1, 1});
  lastLandingAt_ = kNever;
  const bool was = flying_;
  flying_ = false;
  landed_ = count_;
  // Without a flight under way the counter is left alone.
  if (was && counter_) counter_->Show(ProfileHelper::Instance().CurrentDiamond());
}

void DiamondFlight::OnDisable() {
  if (flying_ && !gameObject().IsDestroyed()) Finish();
}

void DiamondFlight::OnDestroy() {
  // A newer flight may hold the slot by now; only its own entry is cleared.
  if (Registered() == this) Registered() = nullptr;
}

}  // namespace tilefall
