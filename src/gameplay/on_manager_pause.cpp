// The run held still (run_pause.h): the pause panel over a field that does not
// move, the count before it moves again, leaving the run for a restart or home,
// and the hint over the tile a revived run waits for.
//
// Sections: Holding still · The count · Leaving the run · The revive hint
#include <algorithm>
#include <cmath>

#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "gameplay/run_counters.h"
#include "gameplay/run_navigator.h"
#include "gameplay/scene_toggles.h"
#include "platform/audio/audio_player.h"
#include "platform/frame_time.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "profile/song_manager.h"

namespace tilefall {

namespace {
constexpr const char* kRestartPlace = "PAUSE";  // where a restart comes from, for analytics
constexpr float kHintPulseSeconds = 0.8f;       // one breath of the revive hint
constexpr float kGlowLowAlpha = 0.12f;
constexpr float kGlowHighAlpha = 0.5f;
constexpr float kHintLowAlpha = 0.55f;
// The count's texts: no string is made while it runs.
constexpr const char* kCountTexts[] = {"", "1", "2", "3"};
}  // namespace

// Without a panel to show (a run nobody sees), the run goes on at once.
void RunNavigator::OpenPausePanel(OnManager& controller) { controller.ResumeRun(); }

// --- Holding still ---

bool OnManager::CanPause() const {
  if (!song || !run.isInit || finishedRun_ || pause.discarded) return false;
  // The continue offer is open, or the result of a death without a next tile is due.
  if (run.dead && (death.deadStatus == DeadStatus::IDLE || !tiles.noteToTouch)) return false;
  return true;
}

bool OnManager::PauseRun() {
  if (!CanPause()) return false;
  if (pause.stage != PauseStage::Paused) {
    HoldRun();
    pause.panelDue = true;
  }
  return true;
}

void OnManager::ResetPause() {
  pause = RunPause{};
  SetShown(pauseControls_.countLabel, false);
  SetShown(pauseControls_.reviveHint, false);
  SetShown(pauseControls_.reviveGlow, false);
}

// The field, the song and every countdown stop where they are. Fingers on tiles
// are let go as if lifted (a long tile scores what it was held): no release
// reaches the run while it waits.
void OnManager::HoldRun() {
  if (pause.stage == PauseStage::Running) {
    pause.songWasPlaying = audio && audio->IsPlaying(run.musicID);
    if (pause.songWasPlaying) audio->Pause(run.musicID);
  }
  pause.stage = PauseStage::Paused;
  ShowCount(0);
  while (!holdNotes_.empty()) ReleaseTouch(holdNotes_.back().first);
}

// First in the frame step: opens the panel asked for, keeps the revive hint
// breathing and answers whether the field waits this frame.
bool OnManager::HoldStill() {
  if (pause.panelDue) {
    pause.panelDue = false;
    if (navigator) navigator->OpenPausePanel(*this);
    else ResumeRun();
  }
  StepReviveHint();
  switch (pause.stage) {
    case PauseStage::Running:
      return false;
    case PauseStage::Paused:
      return true;
    case PauseStage::CountingIn:
      return StepCount();
  }
  return false;
}

// --- The count ---

void OnManager::ResumeRun() {
  if (pause.discarded || pause.stage != PauseStage::Paused) return;
  if (!run.started) {
    // Nothing moves before the start tap: no count to wait for.
    pause.stage = PauseStage::Running;
    return;
  }
  pause.stage = PauseStage::CountingIn;
  pause.countLeft = RunPause::kCountSeconds;
  ShowCount(static_cast<int>(RunPause::kCountSeconds));
}

// One frame of the count; true while it still runs. When it is over the field
// moves this very frame and the song, if it was heard, goes on from where the
// view stands once the frame has scrolled (the seek of a resume).
bool OnManager::StepCount() {
  pause.countLeft -= platform::Time::deltaTime();
  if (pause.countLeft > 0) {
    ShowCount(static_cast<int>(std::ceil(pause.countLeft)));
    return true;
  }
  pause.stage = PauseStage::Running;
  ShowCount(0);
  if (pause.songWasPlaying && !run.dead) resumeAudioAfterScroll_ = true;
  pause.songWasPlaying = false;
  return false;
}

void OnManager::ShowCount(int number) {
  if (number < 0 || number > static_cast<int>(RunPause::kCountSeconds)) number = 0;
  if (number == pause.countShown) return;
  pause.countShown = number;
  platform::UILabel* label = pauseControls_.countLabel;
  if (!label) return;
  label->SetText(kCountTexts[number]);
  label->gameObject().SetActive(number > 0);
}

// --- Leaving the run ---

void OnManager::DiscardRun() {
  if (pause.discarded) return;
  if (pause.stage == PauseStage::Running) HoldRun();
  pause.stage = PauseStage::Paused;
  pause.discarded = true;
  pause.panelDue = false;
  pause.songWasPlaying = false;
  CancelInvoke("Finish");
  if (audio) audio->PauseAll();
  // The run's continue offers are not carried into the next run.
  Static::countPSContinuePopup = 0;
}

void OnManager::RestartRun() {
  DiscardRun();
  if (!songData) {
    BackHome();  // no song to play again
    return;
  }
  SongManager& songs = SongManager::Instance();
  // The play that opened this run is over: a new one may start.
  songs.LoadingSong = false;
  songs.TryToPlay(songData, kRestartPlace);
}

// --- The revive hint ---

// Shown while a revived run waits for its next tile: that tile breathes under a
// light glow and the hint below the touch line says to tap it.
void OnManager::StepReviveHint() {
  OnSNote* tile = tiles.noteToTouch;
  const bool waiting = run.dead && death.deadStatus == DeadStatus::REVIVED && tile;
  platform::UISprite* glow = pauseControls_.reviveGlow;
  if (!waiting) {
    if (pause.hintSeconds >= 0) {
      pause.hintSeconds = -1;
      SetShown(pauseControls_.reviveHint, false);
      SetShown(glow, false);
    }
    return;
  }
  if (pause.hintSeconds < 0) {
    pause.hintSeconds = 0;
    SetShown(pauseControls_.reviveHint, true);
    if (glow) {
      // Over the tile's part on the screen: from the touch line up.
      const float height = std::min(tile->height, view.activeHeight - OnSNote::kTileSize);
      const auto p = tile->gameObject().localPosition();
      glow->SetSize({OnSNote::kLaneWidth, height});
      glow->gameObject().SetLocalPosition({p.x, p.y + height / 2, p.z});
      glow->gameObject().SetActive(true);
    }
  } else {
    pause.hintSeconds += platform::Time::deltaTime();
  }
  const float breath = 0.5f - 0.5f * std::cos(pause.hintSeconds * 2 * 3.14159265f / kHintPulseSeconds);
  if (glow) glow->SetAlpha(kGlowLowAlpha + (kGlowHighAlpha - kGlowLowAlpha) * breath);
  if (pauseControls_.reviveHint) pauseControls_.reviveHint->SetAlpha(kHintLowAlpha + (1 - kHintLowAlpha) * breath);
}

}  // namespace tilefall
