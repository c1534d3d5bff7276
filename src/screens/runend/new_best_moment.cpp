/*
 * Poses a banner's entrance from a clip position that the caller supplies. Attach adds the
 * component and its spark emitter; each play then needs Begin first, since it re-arms the single
 * burst, followed by Pose with rising t. Pose keeps no clock, so the caller sets the pace.
 */
#include "screens/runend/new_best_moment.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_sound.h"
#include "platform/ui/widget.h"

namespace tilefall {
namespace {
constexpr float kOvershoot = 1.18f;
constexpr float kPi = 3.14159265f;
}  // namespace

NewBestMoment* NewBestMoment::Attach(platform::GameObject& banner) {
  auto* moment = banner.AddComponent<NewBestMoment>();
  if ((moment->shine_ = banner.FindChild("Shine"))) {
    // Read here, before Pose moves the shine, so that each sweep starts from the same x.
    moment->shineFrom_ = moment->shine_->localPosition().x;
    moment->shine_->SetActive(false);
  }
  platform::GameObject* sparks = banner.AddChild("Sparks");
  sparks->SetLayer(banner.layer());
  moment->sparks_ = sparks->AddComponent<platform::ParticleEmitter>();
  moment->sparks_->SetMaxParticles(kSparks);
  moment->sparks_->spriteName = "icons/icon_star";
  moment->sparks_->startColor = {1, 0.97f, 0.85f, 1};  // a warm white, bright on the result's backdrop
  moment->sparks_->startSize = 40;
  moment->sparks_->startSpeed = 520;
  moment->sparks_->lifetime = 0.6f;
  moment->sparks_->spread = 360;
  moment->sparks_->depth = 20;
  return moment;
}

void NewBestMoment::Begin() {
  landed_ = false;
  platform::UISound::Play(platform::UISoundCue::PopupOpen);
}

void NewBestMoment::Pose(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Linear from 0 up to 1.18 at t = 0.55, then linear down to 1: t = 0.775 gives 1.09.
  const float s = t < kLandsAt ? kOvershoot * t / kLandsAt : kOvershoot - (kOvershoot - 1) * (t - kLandsAt) / (1 - kLandsAt);
  gameObject().SetLocalScale({s, s, 1});
  // Testing with >= catches a landing that falls between two frames; the flag keeps later frames
  // from bursting again.
  if (!landed_ && t >= kLandsAt) {
    landed_ = true;
    if (sparks_) sparks_->Emit(kSparks);
  }
  if (!shine_) return;
  // The shine crosses the banner from its start to its end once it has landed.
  const float u = (t - kLandsAt) / (1 - kLandsAt);
  const bool sweeping = u > 0 && u < 1;
  if (shine_->activeSelf() != sweeping) shine_->SetActive(sweeping);
  if (!sweeping) return;
  // Ends at the mirror of its start: from x = -200, u = 0.75 gives 100.
  shine_->SetLocalPosition({shineFrom_ + (-2 * shineFrom_) * u, 0, 0});
  if (auto* widget = shine_->GetComponent<platform::Widget>()) widget->SetAlpha(0.6f * std::sin(kPi * u));
}

}  // namespace tilefall
