// The play field's effects of OnManager: the rating of a hit (its burst and word
// where the tile was hit), the miss text of a wrong tap, the culprit of a death,
// and what a star lights (its indicator, the active-star marker, the star
// backgrounds and the particles). None of them changes score or stars.
#include <algorithm>
#include <exception>
#include <string>

#include "gameplay/hit_feedback.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "gameplay/scene_toggles.h"
#include "platform/audio/effect_player.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/render/text_preparation.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_root.h"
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
// A rating word stands this far above the tap, and within these bounds of the
// screen (UI units from its centre): clear of the score strip at the top, and
// of the edges for the outer lanes.
constexpr float kWordAboveTap = 190;
constexpr float kWordHighest = 960 - 520;
constexpr float kWordLowest = -960 + 140;
constexpr float kWordFurthestX = 540 - 200;  // a word is at most 400 wide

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
  // The rating words are rasterised now, ahead of the first hit (their labels
  // then keep their texts while hidden).
  if (field_.hitFeedback) {
    field_.hitFeedback->HideWords();
    platform::TextPreparation::PrepareAhead(field_.hitFeedback->gameObject());
  }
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
  if (all && field_.hitFeedback) field_.hitFeedback->HideWords();
}

namespace {
// Where a point of the tiles' world shows on the UI, in the UI root's units.
platform::Vector2 OnUI(const PlayFieldView& f, platform::Vector2 world) {
  if (!f.noteCamera || !f.camUI2D) return world;
  const auto screen = f.noteCamera->WorldToScreenPoint({world.x, world.y, 0});
  const auto ui = f.camUI2D->ScreenToWorldPoint(screen);
  const auto origin = f.uiRoot ? f.uiRoot->gameObject().position() : platform::Vector3{};
  return {ui.x - origin.x, ui.y - origin.y};
}

void PlaceAt(ParticleEmitter* effect, platform::Vector2 at) {
  if (effect) effect->gameObject().SetLocalPosition({at.x, at.y, 0});
}
}  // namespace

void OnManager::ShowRating(float v, const OnSNote& tile, platform::Vector2 world) {
  try {
    StopRatingEffects();
    // The burst rises from the tapped point in the middle of the tile's lane.
    const platform::Vector2 at = OnUI(field_, {tile.gameObject().position().x, world.y});
    const platform::Vector2 wordAt{std::clamp(at.x, -kWordFurthestX, kWordFurthestX),
                                   std::clamp(at.y + kWordAboveTap, kWordLowest, kWordHighest)};
    for (ParticleEmitter* effect : {field_.vfxTextPerfect, field_.vfxPerfect, field_.vfxTextGreat, field_.vfxGreat,
                                    field_.vfxTextCool})
      PlaceAt(effect, at);
    HitFeedback::Rating rating;
    if (v >= kPerfectFrom && v <= kPerfectTo) {
      ShowAndPlay(field_.vfxTextPerfect);
      ShowAndPlay(field_.vfxPerfect);
      rating = HitFeedback::Rating::Perfect;
    } else if (v < kPerfectFrom || v <= kGreatTo) {
      ShowAndPlay(field_.vfxTextGreat);
      ShowAndPlay(field_.vfxGreat);
      rating = HitFeedback::Rating::Great;
    } else {
      ShowAndPlay(field_.vfxTextCool);
      rating = HitFeedback::Rating::Cool;
    }
    if (field_.hitFeedback) field_.hitFeedback->ShowWord(rating, wordAt);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("OnManager - showing the rating effect failed: ") + e.what());
  }
}

// The tile that left the screen unplayed turns red (a wrong tap has its red
// marker already), and the field shakes.
void OnManager::ShowCulprit() {
  if (!death.missedTap && tiles.noteToTouch) tiles.noteToTouch->OnMissed();
  if (field_.hitFeedback) field_.hitFeedback->ShakeField();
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
