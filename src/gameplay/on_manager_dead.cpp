// The death, revive and finish sequence of OnManager: on a miss the audio stops
// at the next tile's time, the view scrolls back so that tile sits on the touch
// line, the culprit blinks, and the continue offer opens (three times per run).
#include <cmath>

#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "gameplay/run_counters.h"
#include "gameplay/run_navigator.h"
#include "platform/audio/audio_player.h"
#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"

namespace tilefall {
using platform::GameObject;

namespace {
constexpr float kTile = OnSNote::kTileSize;
constexpr float kMoveTime = 0.5f;
constexpr float kBlinkingTime = 1.0f;
constexpr float kBlinkPeriod = 0.2f;
constexpr float kFinishWithoutNextTile = 1.0f;
constexpr int kContinueOffersPerRun = 3;
constexpr int kUiDepthUnderOffer = 14;
}  // namespace

void OnManager::GoDead() {
  OnSNote* next = tiles.noteToTouch;
  death.deadStatus = DeadStatus::MOVING;
  run.paused = true;
  run.dead = true;
  if (next && audio) {
    audio->Pause(run.musicID);
    audio->Seek(run.musicID, static_cast<int>(next->Time()));
  }
  death.blink = true;
  death.deadTime = kMoveTime;
  death.blinkTime = 0;
  if (next) {
    death.targetCamPos = next->Bottom() - kTile + view.activeHeight / 2;
    death.camMovingVel = (death.targetCamPos - cameraY()) / kMoveTime;
  } else {
    // No tile to come back to: stand still and open the result shortly.
    death.targetCamPos = cameraY();
    death.camMovingVel = 0;
    Invoke("Finish", kFinishWithoutNextTile, [this] { Finish(); });
  }

  GameObject* marker = field_.deadNote;
  if (death.missedTap) {
    ShowMissText();
    if (marker && next) {
      // As tall as the next tile, in the tapped lane, beside that tile.
      auto s = marker->localScale();
      marker->SetLocalScale({s.x, s.y * (next->height / death.blinkHeight), s.z});
      death.blinkHeight = next->height;
      auto p = marker->localPosition();
      marker->SetLocalPosition(
          {death.lineMissed * OnSNote::kLaneWidth + 135, next->Bottom() + death.blinkHeight / 2, p.z});
      marker->SetActive(true);
    }
    death.blinkNote = marker;
  } else {
    death.blinkNote = next ? &next->gameObject() : nullptr;
  }
  ShowCulprit();
}

void OnManager::UpdateDead() {
  const float dt = platform::Time::deltaTime();
  switch (death.deadStatus) {
    case DeadStatus::MOVING:
      SetCameraY(ScrolledY() + death.camMovingVel * platform::Time::smoothDeltaTime(), true);
      death.deadTime -= dt;
      UpdateBlink();
      if (death.deadTime < 0) {
        if (tiles.noteToTouch) SetCameraY(tiles.noteToTouch->Bottom() - kTile + view.activeHeight / 2, true);
        death.deadStatus = DeadStatus::BLINKING;
        death.deadTime = kBlinkingTime;
      }
      break;
    case DeadStatus::BLINKING:
      death.deadTime -= dt;
      UpdateBlink();
      if (death.deadTime < 0) {
        death.deadStatus = DeadStatus::IDLE;
        if (death.blinkNote) death.blinkNote->SetActive(!death.missedTap);
        // Without a next tile the result is already on its way.
        if (tiles.noteToTouch) TryToShowContinue();
      }
      break;
    case DeadStatus::IDLE:
      break;
    case DeadStatus::REVIVED:
      UpdateTouch();
      break;
  }
}

void OnManager::UpdateBlink() {
  death.blinkTime -= platform::Time::deltaTime();
  if (death.blinkTime < 0) {
    death.blinkTime = kBlinkPeriod;
    death.blink = !death.blink;
    if (death.blinkNote) death.blinkNote->SetActive(death.blink);
  }
}

void OnManager::TryToShowContinue() {
  if (Static::countPSContinuePopup >= kContinueOffersPerRun) {
    Finish();
    return;
  }
  if (field_.camUI2D) field_.camUI2D->SetDepth(kUiDepthUnderOffer);
  scoreToNextStar = (nStars + 1) * (noteCount() / 3) - nTiles;
  // Counted before the offer opens: the offer prices itself by the count as it
  // loads, and the stack may build it at once.
  Static::countPSContinuePopup += 1;
  if (navigator) navigator->OpenContinuePopup(*this);
}

void OnManager::Continue() {
  if (death.deadStatus == DeadStatus::IDLE) death.deadStatus = DeadStatus::REVIVED;
}

void OnManager::Finish() {
  // The countdown, a fourth death and the offer's own finish may all ask: the
  // result opens once per run.
  if (finishedRun_) return;
  finishedRun_ = true;
  if (audio) audio->PauseAll();
  Static::countPSContinuePopup = 0;
  if (navigator) navigator->OpenResult(*this);
}

}  // namespace tilefall
