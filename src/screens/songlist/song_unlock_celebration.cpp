/*
 * Runs a 0.7 s effect on one song card from a single clock, elapsed_. PlayOn finds the card's
 * component, or adds and builds it once, and then rewinds the clock; Update advances it and hands
 * the elapsed fraction to Pose, which places and fades the pieces. A clock at or past kSeconds
 * means idle, and in that state the flash and shine are inactive and updates are suspended.
 */
#include "screens/songlist/song_unlock_celebration.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"

namespace tilefall {
namespace {

using platform::GameObject;

constexpr float kPi = 3.14159265f;
constexpr platform::Color kAccent{0.855f, 0.792f, 0.561f, 1};
constexpr float kShineWidth = 120;
constexpr int32_t kOnTop = 50;  // above every part of the card

// The sprite starts inactive, so building the pieces shows nothing until Play.
platform::UISprite* AddSprite(GameObject& parent, const char* name, platform::Vector2 size, platform::Color color,
                              int32_t depth) {
  GameObject* object = parent.AddChild(name);
  object->SetLayer(parent.layer());
  auto* sprite = object->AddComponent<platform::UISprite>();
  sprite->SetSpriteName("buttons/panel");
  sprite->SetDrawType(platform::UISprite::DrawType::Sliced);
  sprite->SetSize(size);
  sprite->SetColor(color);
  sprite->SetDepth(depth);
  object->SetActive(false);
  return sprite;
}

}  // namespace

SongUnlockCelebration* SongUnlockCelebration::PlayOn(GameObject& card) {
  auto* celebration = card.GetComponent<SongUnlockCelebration>();
  if (!celebration) {
    celebration = card.AddComponent<SongUnlockCelebration>();
    celebration->Build(card);
  }
  celebration->Play();
  return celebration;
}

void SongUnlockCelebration::Build(GameObject& card) {
  // Read once, at build time: a card resized later keeps the old flash size and shine path.
  const auto* widget = card.GetComponent<platform::Widget>();
  const platform::Vector2 size = widget ? widget->size() : platform::Vector2{1008, 144};
  width_ = size.x;
  flash_ = &AddSprite(card, "UnlockFlash", size, kAccent, kOnTop)->gameObject();
  shine_ = &AddSprite(card, "UnlockShine", {kShineWidth, size.y}, {1, 1, 1, 1}, kOnTop + 1)->gameObject();
  GameObject* sparks = card.AddChild("UnlockSparks");
  sparks->SetLayer(card.layer());
  // From the song's icon, near the card's start.
  if (GameObject* icon = card.FindChild("Icon")) sparks->SetLocalPosition(icon->localPosition());
  sparks_ = sparks->AddComponent<platform::ParticleEmitter>();
  sparks_->SetMaxParticles(kSparks);
  sparks_->spriteName = "icons/icon_star";
  sparks_->startColor = kAccent;
  sparks_->startSize = 36;
  sparks_->startSpeed = 420;
  sparks_->lifetime = 0.55f;
  sparks_->depth = kOnTop + 2;
}

// Also restarts a moment still running, since the clock goes back to 0 and the pieces are posed
// afresh.
void SongUnlockCelebration::Play() {
  elapsed_ = 0;
  flash_->SetActive(true);
  shine_->SetActive(true);
  sparks_->Emit(kSparks);
  Pose(0);
  ResumeUpdates();
}

// PlayOn calls Play right after adding the component, so a Start that comes later must not suspend
// a moment already under way.
void SongUnlockCelebration::Start() {
  if (!playing()) SuspendUpdates();
}

void SongUnlockCelebration::Update() {
  // Unscaled time, so the effect runs on while the game's time scale is 0.
  elapsed_ += platform::Time::unscaledDeltaTime();
  // Tested before posing, so Pose gets only fractions below 1.
  if (!playing()) {
    OnDisable();
    SuspendUpdates();
    return;
  }
  Pose(elapsed_ / kSeconds);
}

// The flash fades out; the shine crosses the card from its start to its end.
void SongUnlockCelebration::Pose(float t) {
  if (auto* flash = flash_->GetComponent<platform::Widget>()) flash->SetAlpha(0.55f * (1 - t) * (1 - t));
  // For a card 1008 wide, half is (1008 - 120) / 2 = 444, so x runs from -444 to 444.
  const float half = (width_ - kShineWidth) / 2;
  shine_->SetLocalPosition({-half + 2 * half * t, 0, 0});
  // The sine is 0 at both ends, so the shine appears and vanishes without a jump, peaking at 0.5
  // midway.
  if (auto* shine = shine_->GetComponent<platform::Widget>()) shine->SetAlpha(0.5f * std::sin(kPi * t));
}

void SongUnlockCelebration::OnDisable() {
  // A card scrolled away or hidden ends its moment.
  elapsed_ = kSeconds;
  if (flash_ && flash_->activeSelf()) flash_->SetActive(false);
  if (shine_ && shine_->activeSelf()) shine_->SetActive(false);
}

}  // namespace tilefall
