// The death, revive and finish sequence of OnManager: on a miss the audio stops
// at the next tile's time, the view scrolls back so that tile sits on the touch
// line, the culprit blinks, and the continue offer opens (three times per run).
#include <cmath>

#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "gameplay/run_audio.h"
#include "gameplay/run_counters.h"
#include "gameplay/run_navigator.h"
#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/ui/particle_emitter.h"

namespace tilefall {
using platform::GameObject;

namespace {
constexpr float kTile = OnSNote::kTileSize;
constexpr float kMoveTime = 0.5f;
constexpr float kBlinkingTime = 1.0f;
constexpr float kBlinkPeriod = 0.2f;
constexpr float kFinishWithoutNextTile = 1.0f;
}  // namespace

void OnManager::GoDead() {
  deadStatus = DeadStatus::MOVING;
  paused = true;
  dead = true;
  if (noteToTouch && audio) {
    audio->Pause(musicID);
    audio->Seek(musicID, static_cast<int>(noteToTouch->Time()));
  }
  blink = true;
  deadTime = kMoveTime;
  blinkTime = 0;
  if (noteToTouch) {
    targetCamPos = noteToTouch->Bottom() - kTile + activeHeight / 2;
    camMovingVel = (targetCamPos - cameraY()) / kMoveTime;
  } else {
    // No tile to come back to: stand still and open the result shortly.
    targetCamPos = cameraY();
    camMovingVel = 0;
    Invoke("Finish", kFinishWithoutNextTile, [this] { Finish(); });
  }

  if (missedTap) {
    StopRatingEffects();
    if (vfxTextMiss) {
      vfxTextMiss->Stop();
      vfxTextMiss->gameObject().SetActive(false);
      vfxTextMiss->gameObject().SetActive(true);
      vfxTextMiss->Play();
    }
    if (deadNote && noteToTouch) {
      auto s = deadNote->localScale();
      deadNote->SetLocalScale({s.x, s.y * (noteToTouch->height / blinkHeight), s.z});
      blinkHeight = noteToTouch->height;
      auto p = deadNote->localPosition();
      deadNote->SetLocalPosition({lineMissed * OnSNote::kLaneWidth + 135, noteToTouch->Bottom() + blinkHeight / 2, p.z});
      deadNote->SetActive(true);
    }
    blinkNote = deadNote;
  } else {
    blinkNote = noteToTouch ? &noteToTouch->gameObject() : nullptr;
  }
}

void OnManager::UpdateDead() {
  const float dt = platform::Time::deltaTime();
  switch (deadStatus) {
    case DeadStatus::MOVING:
      SetCameraY(cameraY() + camMovingVel * platform::Time::smoothDeltaTime(), true);
      deadTime -= dt;
      UpdateBlink();
      if (deadTime < 0) {
        if (noteToTouch) SetCameraY(noteToTouch->Bottom() - kTile + activeHeight / 2, true);
        deadStatus = DeadStatus::BLINKING;
        deadTime = kBlinkingTime;
      }
      break;
    case DeadStatus::BLINKING:
      deadTime -= dt;
      UpdateBlink();
      if (deadTime < 0) {
        deadStatus = DeadStatus::IDLE;
        if (blinkNote) blinkNote->SetActive(!missedTap);
        // Without a next tile the result is already on its way.
        if (noteToTouch) TryToShowContinue();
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
  blinkTime -= platform::Time::deltaTime();
  if (blinkTime < 0) {
    blinkTime = kBlinkPeriod;
    blink = !blink;
    if (blinkNote) blinkNote->SetActive(blink);
  }
}

void OnManager::TryToShowContinue() {
  if (Static::countPSContinuePopup > 2) {
    Finish();
    return;
  }
  if (camUI2D) camUI2D->SetDepth(14);
  scoreToNextStar = (nStars + 1) * (noteCount() / 3) - nTiles;
  if (navigator) navigator->OpenContinuePopup(*this);
  Static::countPSContinuePopup += 1;
}

void OnManager::Continue() {
  if (deadStatus == DeadStatus::IDLE) deadStatus = DeadStatus::REVIVED;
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
