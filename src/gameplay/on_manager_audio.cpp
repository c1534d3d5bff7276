// The song audio of OnManager, kept in step with the view. The audio is started
// once, when the lead-in (shifted by the player's audio offset) has run out,
// seeked forward by how far that frame ran past the start and by how long the
// device takes to play what is started now, so that its first heard buffer
// starts where the view is then. It is positioned again only when it resumes, at
// the hit after a death or when a pause's count is over: then it starts where
// the view stands.
//
// The view scrolls by the smoothed frame time. On an audio device's own clock
// (a real device, SDL's disk driver) it follows where the song is heard instead,
// through the clock follower: the device's clock estimated against the engine's
// real clock, the view moved by the real time with a bounded change of speed, a
// seek only after a stall. The song's time is the heard position plus the player's offset. Without
// a device (headless, the dummy driver) the engine's clock is the song's.
// Touches are judged against the view, so hits are on the same clock.
//
// Sections: In step with the view · On the device's clock · The scene's and the
// application's lifecycle
#include <algorithm>
#include <cmath>
#include <optional>

#include "gameplay/audio_offset.h"
#include "gameplay/on_manager.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/effect_player.h"
#include "platform/frame_time.h"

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
  audioClock_.Reset();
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
  const double heardFromMs = positionMs + audio->StartDelayMs();
  audio->Seek(run.musicID, static_cast<int>(std::lround(std::max(0.0, heardFromMs))));
  audio->Play(run.musicID);
}

// --- On the device's clock ---

double OnManager::ViewAdvanceMs(double frameMs) {
  if (!audio || !audioStarted_ || audioPending_ || run.paused) return frameMs;
  const std::optional<double> heardMs = audio->HeardPositionMs(run.musicID);
  if (!heardMs) return frameMs;
  const double viewMs = songTimeMs();
  const AudioClockFollower::Frame frame{frameMs, static_cast<double>(platform::Time::unscaledDeltaTime()) * 1000,
                                        platform::Time::realtimeSinceStartup() * 1000};
  return audioClock_.Follow(viewMs, frame, *heardMs + run.audioOffsetMs) - viewMs;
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

// Sent to the background, minimised or out of focus: a started run holds still
// with the pause panel open (on_manager_pause.cpp), so nothing of it passes
// unseen; it goes on only when the player resumes it, not on the way back.
void OnManager::OnApplicationPause(bool pausing) {
  if (pausing && run.started) PauseRun();
}

}  // namespace tilefall
