// The song audio of OnManager, kept in step with the view. The view scrolls by
// the smoothed frame time; the audio is started once, when the lead-in (shifted
// by the player's audio offset) has run out, seeked forward by how far that frame
// ran past the start so that it starts where the view is. It is positioned again
// only when a hit resumes it after a death or an application pause: then it
// starts where the view stands.
//
// Sections: In step with the view · The scene's and the application's lifecycle
#include <algorithm>
#include <cmath>

#include "gameplay/audio_offset.h"
#include "gameplay/on_manager.h"
#include "gameplay/run_audio.h"
#include "platform/audio/effect_player.h"

namespace tilefall {

namespace {
// The audio is positioned in whole milliseconds: closer than this is "now".
constexpr double kHalfMs = 0.5;
}  // namespace

// --- In step with the view ---

void OnManager::ResetAudioStart() {
  run.audioOffsetMs = AudioOffsetMs();
  audioStarted_ = false;
  audioPending_ = true;
  audioStartInMs_ = run.waitDuration * 1000.0 + run.audioOffsetMs;
}

// One started frame while the run is alive (the countdown stands still while dead).
void OnManager::StepAudioStart(float smoothSeconds) {
  if (!audioPending_) return;
  audioStartInMs_ -= static_cast<double>(smoothSeconds) * 1000;
  if (audioStartInMs_ <= 0) PlayAudioFrom(-audioStartInMs_);
}

void OnManager::ResumeAudio() {
  const double due = songTimeMs() - run.audioOffsetMs;
  if (due < -kHalfMs) {
    // The view stands before the audio's start (a later offset than the tile's
    // time): the audio starts when the view has scrolled that far.
    if (audio && audio->IsPlaying(run.musicID)) audio->Pause(run.musicID);
    audioPending_ = true;
    audioStartInMs_ = -due;
    return;
  }
  PlayAudioFrom(due);
}

void OnManager::PlayAudioFrom(double positionMs) {
  audioPending_ = false;
  audioStarted_ = true;
  if (!audio) return;
  audio->Seek(run.musicID, static_cast<int>(std::lround(std::max(0.0, positionMs))));
  audio->Play(run.musicID);
}

// --- The scene's and the application's lifecycle ---

void OnManager::Start() {
  instance_ = this;
  platform::EffectPlayer::Instance().PlayOneShot(kOpeningClick);
}

// The gameplay scene is seen: the menu's music gives way to the song.
void OnManager::OnEnable() { platform::EffectPlayer::Instance().musicSource().FadeOut(kMenuMusicFadeMs); }

// Covered by another screen: no song audio goes on under it.
void OnManager::OnDisable() {
  if (audio) audio->PauseAll();
}

void OnManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  *alive_ = false;
  StopDownload();
  if (audio) audio->PauseAll();
  ReleaseAudio();
}

// Sent to the background: the song stops and resumes at the next hit; the view
// keeps scrolling meanwhile. Nothing happens on the way back.
void OnManager::OnApplicationPause(bool pausing) {
  if (!pausing || !audio || !audio->IsPlaying(run.musicID)) return;
  audio->Pause(run.musicID);
  run.paused = true;
}

}  // namespace tilefall
