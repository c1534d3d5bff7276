/*
 * Simulates song playback by arithmetic on the engine clock, without decoding or output. A song's
 * position is its stored base plus the time elapsed since it last started, and Pause folds that
 * time into the base. For example, playing from 10 s to 12.5 s leaves a base of 2500 ms; resumed
 * at 20 s, the song stands at 3500 ms at 21 s.
 */
#include "platform/audio/headless_audio_player.h"

#include <cmath>

#include "platform/audio/song_audio_check.h"
#include "platform/debug.h"
#include "platform/engine.h"

namespace tilefall::platform {

double HeadlessAudioPlayer::NowSeconds() { return Engine::Instance().Time().realtimeSinceStartup; }

double HeadlessAudioPlayer::Elapsed(const Song& song) const {
  if (!song.playing) return 0;
  const double ms = std::max(0.0, (NowSeconds() - song.sinceSeconds) * 1000);
  // With a step of 20 ms, 50 ms elapsed counts as 40; a pause then adds 40 to the base and drops
  // the rest.
  return positionStepMs_ > 0 ? std::floor(ms / positionStepMs_) * positionStepMs_ : ms;
}

HeadlessAudioPlayer::Song* HeadlessAudioPlayer::Find(AudioHandle handle) {
  auto it = songs_.find(handle);
  return it == songs_.end() ? nullptr : &it->second;
}

AudioLoad HeadlessAudioPlayer::Load(const std::string& fileName, bool inWritableDirectory) {
  const AudioFile file = FindAudioFile(fileName, inWritableDirectory);
  if (!file.error.empty()) return {kNoAudio, file.error};
  if (const std::string problem = SongAudioFileProblem(file.path); !problem.empty())
    return {kNoAudio, "Cannot decode the audio file " + file.path.string() + ": " + problem};
  const AudioHandle handle = nextHandle_++;
  songs_[handle] = Song{};
  return {handle, {}};
}

void HeadlessAudioPlayer::Play(AudioHandle handle) {
  Song* song = Find(handle);
  if (!song) {
    Debug::LogError("Audio play ignored: no song loaded as " + std::to_string(handle));
    return;
  }
  // Restarting the clock here would lose the time elapsed since the first Play.
  if (song->playing) return;
  // One song sounds at a time.
  if (current_ != handle) Pause(current_);
  current_ = handle;
  song->playing = true;
  song->sinceSeconds = NowSeconds();
}

// Unknown handles are ignored, so Play can pass `kNoAudio` when no song was current.
void HeadlessAudioPlayer::Pause(AudioHandle handle) {
  Song* song = Find(handle);
  if (!song || !song->playing) return;
  // This must precede clearing `playing`, because Elapsed gives 0 for a stopped song.
  song->baseMs += Elapsed(*song);
  song->playing = false;
}

void HeadlessAudioPlayer::PauseAll() {
  for (auto& [handle, song] : songs_) Pause(handle);
}

bool HeadlessAudioPlayer::IsPlaying(AudioHandle handle) const {
  auto it = songs_.find(handle);
  return it != songs_.end() && it->second.playing;
}

void HeadlessAudioPlayer::Seek(AudioHandle handle, double milliseconds) {
  Song* song = Find(handle);
  if (!song) {
    Debug::LogError("Audio seek ignored: no song loaded as " + std::to_string(handle));
    return;
  }
  song->baseMs = std::max(0.0, milliseconds);
  // Without the new start time, a playing song would add the time from before the seek to its new
  // position.
  song->sinceSeconds = NowSeconds();
}

void HeadlessAudioPlayer::Release(AudioHandle handle) {
  // Handles only count upwards, so a released one is not given to a later song.
  songs_.erase(handle);
  if (current_ == handle) current_ = kNoAudio;
}

double HeadlessAudioPlayer::PositionMs(AudioHandle handle) const {
  auto it = songs_.find(handle);
  if (it == songs_.end()) return -1;
  return it->second.baseMs + Elapsed(it->second);
}

}  // namespace tilefall::platform
