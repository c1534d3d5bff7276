// The play field's effects of OnManager: the rating of a hit, the miss text of a
// wrong tap, and what a star lights (its indicator, the active-star marker, the
// star backgrounds and the particles). None of them changes score or stars.
#include <exception>
#include <string>

#include "gameplay/on_manager.h"
#include "gameplay/scene_toggles.h"
#include "platform/audio/effect_player.h"
#include "platform/debug.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
using platform::ParticleEmitter;

namespace {
// Rating bands by the tap's height on the screen (0 bottom, 1 top).
constexpr float kPerfectFrom = 0.13f;
constexpr float kPerfectTo = 0.38f;
constexpr float kGreatTo = 0.45f;
constexpr double kStarShownSeconds = 4;
constexpr double kStarFadeSeconds = 1;
constexpr double kBackgroundSwapSeconds = 4;
constexpr int kBubblesFirstStar = 30;
constexpr int kBubblesSecondStar = 40;
constexpr int kSnowSecondStar = 20;

void ShowAndPlay(ParticleEmitter* effect) {
  if (!effect) return;
  SetShown(effect, true);
  effect->Play();
}
}  // namespace

// --- Preparing ---

void OnManager::PrepareEffects() {
  // The stars' particles get their largest pools now, and the frames of the star
  // routines are made and let go once (two of each, for stars that overlap), so
  // the routine frame store hands them back during the song.
  platform::EffectPlayer::Instance().Preload(kOpeningClick);  // played when the scene starts
  if (field_.bubbleParticles) field_.bubbleParticles->ReserveParticles(kBubblesSecondStar);
  if (field_.snowParticles) field_.snowParticles->ReserveParticles(kSnowSecondStar);
  platform::Routine frames[] = {UpdateBackgroundEffect(0), ShowStar(0), UpdateBackgroundEffect(0), ShowStar(0)};
  (void)frames;  // never started: let go at the end of this scope
}

// --- Rating ---

// Before a new rating only the effects still playing are stopped and hidden; a
// wrong tap (`all`) stops and hides every one, whether it still plays or not.
void OnManager::StopRatingEffects(bool all) {
  for (ParticleEmitter* effect : {field_.vfxTextPerfect, field_.vfxPerfect, field_.vfxTextGreat, field_.vfxGreat,
                                  field_.vfxTextCool}) {
    if (effect && (all || effect->isPlaying())) {
      effect->Stop();
      SetShown(effect, false);
    }
  }
}

void OnManager::ShowRating(float v) {
  try {
    StopRatingEffects();
    if (v >= kPerfectFrom && v <= kPerfectTo) {
      ShowAndPlay(field_.vfxTextPerfect);
      ShowAndPlay(field_.vfxPerfect);
    } else if (v < kPerfectFrom || v <= kGreatTo) {
      ShowAndPlay(field_.vfxTextGreat);
      ShowAndPlay(field_.vfxGreat);
    } else {
      ShowAndPlay(field_.vfxTextCool);
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("OnManager - showing the rating effect failed: ") + e.what());
  }
}

void OnManager::ShowMissText() {
  StopRatingEffects(/*all=*/true);
  ParticleEmitter* miss = field_.vfxTextMiss;
  if (!miss) return;
  miss->Stop();
  miss->gameObject().SetActive(false);
  miss->gameObject().SetActive(true);
  miss->Play();
}

// --- Stars ---

platform::Routine OnManager::ShowStar(int currentStar) {
  const auto& star = field_.star;
  const int i = currentStar - 1;
  if (i < 0 || i >= static_cast<int>(star.size())) co_return;
  for (size_t k = 0; k < star.size(); ++k) SetShown(star[k], static_cast<int>(k) == i);
  platform::TweenAlpha* tween = star[static_cast<size_t>(i)];
  if (tween) tween->PlayForward();
  co_await platform::WaitForSeconds(kStarShownSeconds);
  if (tween) tween->PlayReverse();
  co_await platform::WaitForSeconds(kStarFadeSeconds);
  SetShown(tween, false);
}

platform::Routine OnManager::UpdateBackgroundEffect(int starNumber) {
  StartRoutine(ShowStar(starNumber));
  const PlayFieldView& f = field_;
  if (starNumber == 1) {
    if (f.bubbleParticles) {
      SetShown(f.bubbleParticles, true);
      f.bubbleParticles->SetMaxParticles(kBubblesFirstStar);
      f.bubbleParticles->Play();
    }
    SetShown(f.listStarActive[0], true);
    SetComponentEnabled(f.sprStar1, true);
    if (f.tweenStar1) f.tweenStar1->PlayForward();
    co_await platform::WaitForSeconds(kBackgroundSwapSeconds);
    SetComponentEnabled(f.sprMain, false);
  } else if (starNumber == 2) {
    if (f.snowParticles) {
      SetShown(f.snowParticles, true);
      f.snowParticles->SetMaxParticles(kSnowSecondStar);
      f.snowParticles->Play();
    }
    if (f.bubbleParticles) f.bubbleParticles->SetMaxParticles(kBubblesSecondStar);
    SetShown(f.listStarActive[1], true);
    SetComponentEnabled(f.sprStar2, true);
    if (f.tweenStar2) f.tweenStar2->PlayForward();
    co_await platform::WaitForSeconds(kBackgroundSwapSeconds);
    SetComponentEnabled(f.sprStar1, false);
  } else if (starNumber == 3) {
    SetShown(f.listStarActive[2], true);
  }
}

}  // namespace tilefall
